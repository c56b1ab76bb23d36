/*
 * Each read() hands out leftover output, then runs the subclass's step() until the request is met
 * or the stage ends. Steps pull input through one fixed buffer and emit through put(), which
 * spills any excess into pending_.
 */
#include "filters/decoder.h"

#include <cstring>

namespace pdf {

Decoder::Decoder(std::unique_ptr<ByteSource> input, FilterWarnFn warn)
    : input_(std::move(input)), warn_(std::move(warn)), in_(new char[kInput]) {}

bool Decoder::fill() {
    // An empty read is final: input_ is not asked again.
    if (inEnd_) return false;
    inPos_ = 0;
    inLen_ = input_->read(in_.get(), kInput);
    if (inLen_ == 0) inEnd_ = true;
    return inLen_ > 0;
}

std::size_t Decoder::take(char* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        if (inPos_ == inLen_ && !fill()) break;
        const std::size_t k = std::min(n - done, inLen_ - inPos_);
        std::memcpy(dst + done, in_.get() + inPos_, k);
        inPos_ += k;
        done += k;
    }
    return done;
}

std::string_view Decoder::takeBuffered() {
    if (inPos_ == inLen_ && !fill()) return std::string_view();
    // The view points into in_, so it holds only until the next refill overwrites that buffer.
    std::string_view rest(in_.get() + inPos_, inLen_ - inPos_);
    inPos_ = inLen_;
    return rest;
}

void Decoder::put(const char* p, std::size_t n) {
    const std::size_t k = std::min(n, room_);
    if (k) std::memcpy(out_ + got_, p, k);  // a caller asking for nothing may give no buffer
    got_ += k;
    room_ -= k;
    // With room for 3 bytes and n = 5, 3 are copied and 2 wait here.
    if (k < n) pending_.append(p + k, n - k);
}

void Decoder::damage(const std::string& warning) {
    if (status_ != FilterStatus::Ok) return;
    status_ = FilterStatus::Damaged;
    warning_ = warning;
    if (warn_) warn_(warning);
}

std::size_t Decoder::read(char* dst, std::size_t max) {
    out_ = dst;
    room_ = max;
    got_ = 0;
    if (pendingPos_ < pending_.size()) {
        const std::size_t k = std::min(max, pending_.size() - pendingPos_);
        std::memcpy(dst, pending_.data() + pendingPos_, k);
        pendingPos_ += k;
        got_ = k;
        room_ -= k;
        if (pendingPos_ == pending_.size()) {
            pending_.clear();
            pendingPos_ = 0;
        }
    }
    // If leftovers filled the request, room_ is 0 and no step runs, which keeps output in order.
    while (room_ > 0 && !done_)
        if (!step()) done_ = true;
    return got_;
}

}  // namespace pdf
