// One stage of a filter chain: pulls encoded bytes from the stage before it through a small
// buffer and decodes as much as it is asked for, so memory does not grow with the stream.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/byte_source.h"

namespace pdf {

enum class FilterStatus {
    Ok,
    Damaged,    // input was corrupt; what decoded before the damage is kept
    Truncated,  // output reached the limit; the rest is dropped
};

using FilterWarnFn = std::function<void(const std::string&)>;

class Decoder : public ByteSource {
public:
    Decoder(std::unique_ptr<ByteSource> input, FilterWarnFn warn);
    std::size_t read(char* dst, std::size_t max) override;

    // Damaged once a warning was given; the first warning is kept.
    FilterStatus status() const { return status_; }
    const std::string& warning() const { return warning_; }

protected:
    // Decodes one unit (a code, a run, a group, a row) through put(); false at the end.
    virtual bool step() = 0;

    // Next encoded byte, or -1 at the end of the input.
    int next() {
        if (inPos_ == inLen_ && !fill()) return -1;
        return static_cast<unsigned char>(in_[inPos_++]);
    }
    void unread() { --inPos_; }  // only right after next() gave a byte
    // Up to n encoded bytes into dst; fewer only at the end of the input.
    std::size_t take(char* dst, std::size_t n);
    // The rest of the buffered input (refilled when empty), consumed; empty at the end.
    std::string_view takeBuffered();

    void put(const char* p, std::size_t n);
    void put(char c) {
        if (room_ > 0) {
            out_[got_++] = c;
            --room_;
        } else {
            pending_.push_back(c);
        }
    }
    void damage(const std::string& warning);

private:
    bool fill();

    static constexpr std::size_t kInput = 16 * 1024;
    std::unique_ptr<ByteSource> input_;
    FilterWarnFn warn_;
    std::unique_ptr<char[]> in_;
    std::size_t inPos_ = 0, inLen_ = 0;
    bool inEnd_ = false;
    char* out_ = nullptr;
    std::size_t room_ = 0, got_ = 0;
    std::string pending_;  // output beyond the caller's buffer, handed out first next time
    std::size_t pendingPos_ = 0;
    bool done_ = false;
    FilterStatus status_ = FilterStatus::Ok;
    std::string warning_;
};

}  // namespace pdf
