// A byte source for tests that hands out at most `piece` bytes per read, so that every token,
// code and row of what reads from it is cut somewhere.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>

#include "core/byte_source.h"

namespace pdftest {

class Trickle : public pdf::ByteSource {
public:
    Trickle(std::string data, std::size_t piece) : data_(std::move(data)), piece_(piece) {}
    std::size_t read(char* dst, std::size_t max) override {
        const std::size_t n = std::min({max, piece_, data_.size() - pos_});
        std::memcpy(dst, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string data_;
    std::size_t piece_, pos_ = 0;
};

}  // namespace pdftest
