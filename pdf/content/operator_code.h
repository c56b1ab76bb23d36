// Content operators are one to three characters; packing them into an integer lets the
// interpreter dispatch with one switch instead of a chain of string compares.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pdf {
namespace content {

// Longer keywords are not operators we know; they pack to 0 and fall to the default case.
constexpr std::size_t kMaxOperatorLength = 3;

constexpr uint32_t opCode(const char* s, std::size_t n) {
    if (n == 0 || n > kMaxOperatorLength) return 0;
    uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<uint8_t>(s[i]);
    return v;
}

template <std::size_t N>
constexpr uint32_t op(const char (&s)[N]) { return opCode(s, N - 1); }

}  // namespace content
}  // namespace pdf
