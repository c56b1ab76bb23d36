#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace cli {

namespace {
// Text arrives a page (a few KiB) at a time: collect this much before each write to the system.
constexpr std::size_t kWriteBuffer = 64 * 1024;
// Names tried for the temporary before giving up: only leftovers of killed runs can take one.
constexpr int kTemporaryNameTries = 64;
// Numbers the temporaries of this process (several files are written at once).
std::atomic<unsigned> temporaryCount{0};
}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(path_) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link is followed: renaming over it would replace the link, not the file it names.
    if (fs::is_symlink(fs::symlink_status(path_, ec))) {
        const fs::path resolved = fs::weakly_canonical(path_, ec);
        if (!ec) target_ = resolved.string();
    }
    const auto st = fs::status(target_, ec);
    const bool exists = !ec && fs::exists(st);
    // A device or pipe (/dev/null, a FIFO) is written in place: renaming a file over it would
    // replace the device node itself.
    direct_ = exists && !fs::is_regular_file(st) && !fs::is_directory(st);
    if (exists && fs::is_directory(st)) {
        fail(EISDIR);
        return;
    }
    // A read-only file stays as it is: the rename would replace it regardless of its mode.
    if (exists && access(target_.c_str(), W_OK) != 0) {
        fail(errno);
        return;
    }
    open();
}

void OutputFile::open() {
    int fd = -1;
    if (direct_) {
        tmpPath_ = target_;
        fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        // A name of its own in the target's folder, created exclusively; the mode leaves the
        // umask to decide as for any new file.
        for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
            tmpPath_ = target_ + "." + std::to_string(getpid()) + "-" + std::to_string(temporaryCount++) + ".tmp";
            fd = ::open(tmpPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) {
        fail(errno);
        return;
    }
    created_ = !direct_;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        fail(errno);
        ::close(fd);
        return;
    }
    if ((buffer_ = std::unique_ptr<char[]>(new (std::nothrow) char[kWriteBuffer])))
        std::setvbuf(file_, buffer_.get(), _IOFBF, kWriteBuffer);
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (created_ && !committed_) std::remove(tmpPath_.c_str());
}

void OutputFile::fail(int err) {
    if (!failed_) error_ = "cannot write " + path_ + ": " + std::strerror(err);
    failed_ = true;
}

bool OutputFile::write(const std::string& bytes) {
    if (!ok()) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(errno);
    return ok();
}

bool OutputFile::commit() {
    if (!ok()) return false;
    if (std::fflush(file_) != 0) fail(errno);
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) fail(errno);
    if (failed_) return false;
    if (!direct_ && std::rename(tmpPath_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace cli
