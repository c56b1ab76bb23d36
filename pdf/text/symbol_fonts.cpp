#include "text/symbol_fonts.h"

#include <algorithm>
#include <iterator>

#include "font/encodings.h"
#include "font/glyph_names.h"

namespace pdf::text {
namespace {

constexpr char32_t kSymbolAreaFirst = 0xF020, kSymbolAreaLast = 0xF0FF;

// Without the subset prefix ("ABCDEF+") and the style suffix (",Bold", "-Regular", "MT").
std::string family(const std::string& name) {
    std::string n = name;
    if (n.size() > 7 && n[6] == '+' &&
        std::all_of(n.begin(), n.begin() + 6, [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
        n.erase(0, 7);
    n = n.substr(0, n.find_first_of(",-"));
    if (n.size() > 2 && n.compare(n.size() - 2, 2, "MT") == 0) n.resize(n.size() - 2);
    return n;
}

enum class Set { None, Symbol, Wingdings };

Set setOf(const std::string& fontName) {
    const std::string f = family(fontName);
    // The Symbol font and the fonts drawn in its place (metric-compatible, same code layout).
    if (f == "Symbol" || f == "OpenSymbol" || f == "StandardSymbolsPS" || f == "StandardSymL") return Set::Symbol;
    if (f == "Wingdings") return Set::Wingdings;  // not Wingdings 2 or 3: other layouts
    return Set::None;
}

// The Wingdings codes of the list bullets word processors offer; the rest of the font is
// pictures, most with no character that says them.
struct WingdingsChar {
    unsigned char code;
    char32_t ch;
};
const WingdingsChar kWingdings[] = {
    {0x6C, 0x25CF},  // black circle
    {0x6E, 0x25A0},  // black square
    {0x71, 0x2751},  // shadowed white square
    {0x76, 0x2756},  // black diamond minus white X
    {0xA7, 0x25AA},  // small black square
    {0xD8, 0x27A2},  // arrowhead
    {0xFC, 0x2713},  // check mark
};

}  // namespace

char32_t symbolFontChar(const std::string& fontName, char32_t c) {
    if (c < kSymbolAreaFirst || c > kSymbolAreaLast) return 0;
    const unsigned code = static_cast<unsigned>(c - 0xF000);
    switch (setOf(fontName)) {
        case Set::Symbol: {
            const char* name = encodingNames(BaseEncoding::Symbol)[code];
            std::u32string out;
            if (!name || !glyphNameToUnicode(name, out) || out.size() != 1) return 0;
            return out[0] >= 0xE000 && out[0] <= 0xF8FF ? 0 : out[0];  // a vendor's logo: private again
        }
        case Set::Wingdings: {
            auto it = std::find_if(std::begin(kWingdings), std::end(kWingdings),
                                   [&](const WingdingsChar& w) { return w.code == code; });
            return it != std::end(kWingdings) ? it->ch : 0;
        }
        case Set::None: break;
    }
    return 0;
}

}  // namespace pdf::text
