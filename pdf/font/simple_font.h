// Simple fonts (Type1, MMType1, TrueType, Type3): one byte per code, everything resolved per
// code at load time so that decode() is a table lookup.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "font/font.h"

namespace pdf {

class SimpleFont : public Font {
public:
    void decode(const std::string& bytes, std::vector<FontChar>& out) const override;
    const Type3Info* type3() const override { return type3_.get(); }

    // Filled by the loader.
    void setName(std::string n) { name_ = std::move(n); }
    void setMetrics(float ascent, float descent) { ascent_ = ascent; descent_ = descent; }
    std::array<std::u32string, 256> unicode;
    std::array<float, 256> width{};
    std::unique_ptr<Type3Info> type3_;
};

// The font loadFont gives when nothing usable is there: standard encoding, width 0.5.
std::shared_ptr<Font> makeFallbackFont(const std::string& name = std::string());

}  // namespace pdf
