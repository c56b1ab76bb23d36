#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace cli {

namespace {
// Text arrives a page (a few KiB) at a time: collect this much before each write to the system.
constexpr std::size_t kWriteBuffer = 64 * 1024;
}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), tmpPath_(path_ + ".tmp") {
    // A device or pipe (/dev/null, a FIFO) is written in place: renaming a file over it would
    // replace the device node itself.
    std::error_code ec;
    const auto st = std::filesystem::status(path_, ec);
    direct_ = !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st) &&
              !std::filesystem::is_directory(st);
    if (direct_) tmpPath_ = path_;
    file_ = std::fopen(tmpPath_.c_str(), "wb");
    if (!file_) fail("cannot create " + tmpPath_);
    else if ((buffer_ = std::unique_ptr<char[]>(new (std::nothrow) char[kWriteBuffer])))
        std::setvbuf(file_, buffer_.get(), _IOFBF, kWriteBuffer);
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (!committed_ && !direct_) std::remove(tmpPath_.c_str());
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
    if (!direct_ && std::rename(tmpPath_.c_str(), path_.c_str()) != 0) {
        fail("cannot rename " + tmpPath_ + " to " + path_);
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace cli
