// A pull interface over bytes that are produced as they are read: a stream's filters decode
// through it a piece at a time, so that a long stream never has to be in memory whole.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace pdf {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `max` (> 0) next bytes to `dst` and returns how many; 0 only at the end.
    virtual std::size_t read(char* dst, std::size_t max) = 0;
};

// Bytes already in memory; `owner` (optional) keeps them alive as long as the source.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, std::shared_ptr<const void> owner = {})
        : bytes_(bytes), owner_(std::move(owner)) {}
    std::size_t read(char* dst, std::size_t max) override {
        const std::size_t n = std::min(max, bytes_.size() - pos_);
        if (n) std::memcpy(dst, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    std::shared_ptr<const void> owner_;
    std::size_t pos_ = 0;
};

// Reads `source` to its end into `out` (appending), at most `limit` bytes in all; true when
// bytes were left over at the limit.
bool readAll(ByteSource& source, std::size_t limit, std::string& out);

}  // namespace pdf
