#include "font/cid_text_guess.h"

#include <algorithm>
#include <iterator>

namespace pdf {
namespace {

// Scripts a real string is written in. Common covers spaces, digits, punctuation and symbols that
// go with any script; Latin may mix with one other script (foreign words, codes, names).
enum class Script { Common, Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, Indic, Thai, Cjk };

struct Block {
    uint32_t lo, hi;
    Script script;
};

// Blocks where characters of running text live, sorted by lo. Latin Extended-B and IPA
// (U+0180-U+02FF) are left out on purpose: glyph ids of a few hundred, the usual range of a
// font's glyphs, land there and almost never form real text (Romanian comma letters excepted).
constexpr Block kTextBlocks[] = {
    {0x0020, 0x0040, Script::Common},   {0x0041, 0x005A, Script::Latin},
    {0x005B, 0x0060, Script::Common},   {0x0061, 0x007A, Script::Latin},
    {0x007B, 0x007E, Script::Common},   {0x00A0, 0x00BF, Script::Common},
    {0x00C0, 0x017F, Script::Latin},    {0x0218, 0x021B, Script::Latin},
    {0x0300, 0x036F, Script::Common},   {0x0370, 0x03FF, Script::Greek},
    {0x0400, 0x052F, Script::Cyrillic}, {0x0531, 0x058F, Script::Armenian},
    {0x0590, 0x05FF, Script::Hebrew},   {0x0600, 0x06FF, Script::Arabic},
    {0x0900, 0x0DFF, Script::Indic},    {0x0E00, 0x0E7F, Script::Thai},
    {0x1E00, 0x1EFF, Script::Latin},    {0x2000, 0x206F, Script::Common},
    {0x20A0, 0x20CF, Script::Common},   {0x2100, 0x22FF, Script::Common},
    {0x3000, 0x30FF, Script::Cjk},      {0x3100, 0x31BF, Script::Cjk},
    {0x3400, 0x4DBF, Script::Cjk},      {0x4E00, 0x9FFF, Script::Cjk},
    {0xAC00, 0xD7A3, Script::Cjk},      {0xF900, 0xFAFF, Script::Cjk},
    {0xFB50, 0xFDFF, Script::Arabic},   {0xFE70, 0xFEFC, Script::Arabic},
    {0xFF01, 0xFF60, Script::Cjk},
};

const Block* blockOf(uint32_t c) {
    auto it = std::upper_bound(std::begin(kTextBlocks), std::end(kTextBlocks), c,
                               [](uint32_t v, const Block& b) { return v < b.lo; });
    if (it == std::begin(kTextBlocks)) return nullptr;
    --it;
    return c <= it->hi ? it : nullptr;
}

}  // namespace

bool cidsLookLikeText(const std::vector<uint32_t>& cids) {
    if (cids.empty()) return false;
    Script other = Script::Common;  // the one script besides Latin seen so far
    for (uint32_t c : cids) {
        const Block* b = blockOf(c);
        if (!b) return false;
        if (b->script == Script::Common || b->script == Script::Latin) continue;
        if (other == Script::Common) other = b->script;
        else if (other != b->script) return false;
    }
    return true;
}

}  // namespace pdf
