// Thrown inside the JBIG2 decoder when a segment cannot be decoded; the segment loop catches
// it, warns and goes on with the next segment.
#pragma once
#include <stdexcept>
#include <string>

namespace pdf {
namespace jbig2 {

struct Damaged : std::runtime_error {
    explicit Damaged(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace jbig2
}  // namespace pdf
