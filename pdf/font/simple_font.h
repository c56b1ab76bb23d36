// Simple fonts (Type1, MMType1, TrueType, Type3): one byte per code, everything resolved per
// code at load time so that decode() is a table lookup.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "font/font.h"

namespace pdf {

class SimpleFont : public Font {
public:
    void decode(const std::string& bytes, std::vector<FontChar>& out) const override;
    const Type3Info* type3() const override { return type3_.get(); }

    // Filled by the loader.
    void setName(std::string n) { name_ = std::move(n); }
    void setMetrics(float ascent, float descent) { ascent_ = ascent; descent_ = descent; }
    void setUnicode(int code, const std::u32string& text);  // code 0..255; empty: nothing maps
    void unicode(int code, std::u32string& out) const;       // replaces out
    std::array<float, 256> width{};
    std::unique_ptr<Type3Info> type3_;

private:
    // Almost every code maps to one code point or to none, kept inline (1 KiB per font where 256
    // strings took 8); the few others (several code points, or a lone code point equal to one of
    // the two marks) are listed apart. Fonts stay cached for the whole document.
    static constexpr char32_t kNoText = 0xFFFFFFFF;     // nothing maps
    static constexpr char32_t kListedText = 0xFFFFFFFE;  // the text is in listed_
    std::array<char32_t, 256> single_ = filledWith(kNoText);
    std::vector<std::pair<uint8_t, std::u32string>> listed_;

    static constexpr std::array<char32_t, 256> filledWith(char32_t v) {
        std::array<char32_t, 256> a{};
        for (char32_t& c : a) c = v;
        return a;
    }
};

// The font loadFont gives when nothing usable is there: standard encoding, width 0.5.
std::shared_ptr<Font> makeFallbackFont(const std::string& name = std::string());

}  // namespace pdf
