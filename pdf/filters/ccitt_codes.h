// The code tables of ITU-T T.4 (one-dimensional run lengths, section 4.1) and the mode codes
// of its two-dimensional coding (section 4.2, also T.6), as lookup tables indexed by the next
// bits of the input.
#pragma once
#include <cstdint>

namespace pdf {
namespace ccitt {

// Longest run-length code (black makeup codes of 13 bits): run tables are indexed by this many bits.
constexpr int kRunLookupBits = 13;
// Longest mode code (VR3, VL3 and the extension prefix, 7 bits).
constexpr int kModeLookupBits = 7;
// The end-of-line code: eleven 0 bits and a 1.
constexpr int kEolBits = 12;
constexpr uint32_t kEol = 1;

struct RunCode {
    int16_t run;  // pixels; kEolRun for the end-of-line code
    uint8_t len;  // bits; 0 where no code starts with these bits
};
constexpr int16_t kEolRun = -1;

enum class Mode : uint8_t { Invalid, Pass, Horizontal, V0, VR1, VR2, VR3, VL1, VL2, VL3, Extension };
struct ModeCode {
    Mode mode;
    uint8_t len;
};

// Indexed by the next kRunLookupBits bits (missing bits at the end read as 0).
const RunCode* whiteRunTable();
const RunCode* blackRunTable();
// Indexed by the next kModeLookupBits bits.
const ModeCode* modeTable();

}  // namespace ccitt
}  // namespace pdf
