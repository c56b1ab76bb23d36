#include "text/cell_width.h"

#include <algorithm>
#include <iterator>

#include "text/script.h"

namespace pdf::text {
namespace {

struct Range {
    char32_t lo, hi;
};

// The blocks of East Asian wide and full-width characters, in order.
const Range kWide[] = {
    {0x1100, 0x115F},    // hangul leading consonants
    {0x2E80, 0x303E},    // radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},    // kana, bopomofo, hangul compatibility jamo, enclosed and squared forms
    {0x3400, 0x4DBF},    // ideographs, extension A
    {0x4E00, 0x9FFF},    // unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xA960, 0xA97F},    // hangul jamo extended A
    {0xAC00, 0xD7A3},    // hangul syllables
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE30, 0xFE6F},    // compatibility and small forms
    {0xFF00, 0xFF60},    // full-width forms (the half-width ones follow)
    {0xFFE0, 0xFFE6},    // full-width signs
    {0x1F300, 0x1F64F},  // pictographs and emoticons
    {0x1F900, 0x1F9FF},  // supplemental pictographs
    {0x20000, 0x3FFFD},  // ideographs, planes 2 and 3
};

}  // namespace

int cellWidth(char32_t c) {
    if (isCombiningMark(c)) return 0;
    auto it = std::upper_bound(std::begin(kWide), std::end(kWide), c,
                               [](char32_t v, const Range& r) { return v < r.lo; });
    return it != std::begin(kWide) && c <= std::prev(it)->hi ? 2 : 1;
}

}  // namespace pdf::text
