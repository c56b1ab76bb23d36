/*
 * Creates or empties a file and writes whole buffers to it, turning failures into exceptions. The
 * FileHandle member closes the file.
 */
#include "filestream.h"

namespace {
HANDLE CreateForWriting(const AnsiString& name) {
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}
}  // namespace

TFileStream::TFileStream(const AnsiString& fileName) : file_(CreateForWriting(fileName)) {
    if (!file_.valid()) throw EFCreateError("Cannot create file " + fileName);
}

void TFileStream::WriteBuffer(const void* data, std::size_t count) {
    // An empty buffer returns early, so data may be null then.
    if (count == 0) return;
    DWORD written = 0;
    BOOL ok = WriteFile(file_.get(), data, static_cast<DWORD>(count), &written, nullptr);
    if (!ok || written != count) throw EWriteError("Stream write error");
}
