#include "output_file.h"

#include <cerrno>
#include <cstring>

namespace cli {

OutputFile::OutputFile(std::string path) : path_(std::move(path)), tmpPath_(path_ + ".tmp") {
    file_ = std::fopen(tmpPath_.c_str(), "wb");
    if (!file_) fail("cannot create " + tmpPath_);
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (!committed_) std::remove(tmpPath_.c_str());
}

void OutputFile::fail(const std::string& what) {
    if (!failed_) error_ = what + ": " + std::strerror(errno);
    failed_ = true;
}

bool OutputFile::write(const std::string& bytes) {
    if (!ok()) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        fail("cannot write " + tmpPath_);
    return ok();
}

bool OutputFile::commit() {
    if (!ok()) return false;
    bool flushed = std::fflush(file_) == 0;
    if (!flushed) fail("cannot write " + tmpPath_);
    int closed = std::fclose(file_);
    file_ = nullptr;
    if (flushed && closed != 0) fail("cannot close " + tmpPath_);
    if (failed_) return false;
    if (std::rename(tmpPath_.c_str(), path_.c_str()) != 0) {
        fail("cannot rename " + tmpPath_ + " to " + path_);
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace cli
