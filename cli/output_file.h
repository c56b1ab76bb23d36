// The output text file, written under a temporary name of its own in the same folder and
// renamed into place only when everything was written, so a failed run (a full disk, a killed
// process) never leaves a half file that looks complete, and two runs never share a temporary.
// A device or pipe given as the output (/dev/null) is written directly; a symbolic link is
// followed to the file it names.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

namespace cli {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();  // removes the temporary file unless commit() succeeded
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool ok() const { return file_ != nullptr && !failed_; }
    bool write(const std::string& bytes);
    // Flushes, closes and renames the temporary file to the final path.
    bool commit();
    // "cannot write PATH: reason", naming the path the user gave.
    const std::string& error() const { return error_; }

private:
    void fail(int err);
    void open();

    std::string path_, target_, tmpPath_;
    std::unique_ptr<char[]> buffer_;  // the stream's buffer; outlives file_ (closed first)
    std::FILE* file_ = nullptr;
    bool direct_ = false;  // target is a device or pipe, written without a temporary
    bool created_ = false, failed_ = false, committed_ = false;
    std::string error_;
};

}  // namespace cli
