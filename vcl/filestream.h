// A file opened for writing: created or truncated, read and write access, no sharing.
#pragma once
#include <cstddef>

#include "filehandle.h"
#include "sysutils.h"

class TFileStream {
public:
    // EFCreateError "Cannot create file %s" when the file cannot be created.
    explicit TFileStream(const AnsiString& fileName);
    // Writes all bytes in one write; EWriteError "Stream write error" on failure or a short write.
    void WriteBuffer(const void* data, std::size_t count);

private:
    FileHandle file_;
};
