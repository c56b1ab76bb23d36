// Text that must not outlive its use (a typed password): one buffer of a fixed capacity, so it
// is never reallocated and left behind in freed memory, wiped with SecureZeroMemory when the
// scope ends.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>

namespace reader {

template <class Char>
class SecretText {
public:
    // Holds at most `capacity` characters; nothing longer is ever stored.
    explicit SecretText(std::size_t capacity) : capacity_(capacity) { s_.reserve(capacity); }
    ~SecretText() { wipe(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    std::size_t capacity() const { return capacity_; }
    const std::basic_string<Char>& str() const { return s_; }
    std::size_t size() const { return s_.size(); }

    // Room for capacity() characters and a NUL for an API to write into; then setLength().
    Char* buffer() {
        s_.resize(capacity_);
        return &s_[0];
    }
    // Shrinking a string never reallocates it.
    void setLength(std::size_t n) { s_.resize(std::min(n, capacity_)); }

    // Zeroes every character the buffer can hold, then empties it.
    void wipe() {
        s_.resize(s_.capacity());
        if (!s_.empty()) SecureZeroMemory(&s_[0], s_.size() * sizeof(Char));
        s_.clear();
    }

private:
    std::size_t capacity_;
    std::basic_string<Char> s_;
};

}  // namespace reader
