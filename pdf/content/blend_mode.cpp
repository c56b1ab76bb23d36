/*
 * Maps a /BM value, a name or an array of names, to a BlendMode through a fixed table, starting
 * from Normal so that a damaged or unknown value still gives a usable mode.
 */
#include "content/blend_mode.h"

#include <string>

namespace pdf {
namespace content {
namespace {

// Names in a /BM array looked at, at most; a longer array is damage.
constexpr std::size_t kMaxBlendNames = 16;

// Matches case-sensitively and leaves `mode` alone when the name is not found; blendModeOf relies
// on that to keep Normal.
bool known(const std::string& name, BlendMode& mode) {
    static const struct { const char* name; BlendMode mode; } table[] = {
        {"Normal", BlendMode::Normal},         {"Compatible", BlendMode::Normal},
        {"Multiply", BlendMode::Multiply},     {"Screen", BlendMode::Screen},
        {"Overlay", BlendMode::Overlay},       {"Darken", BlendMode::Darken},
        {"Lighten", BlendMode::Lighten},       {"ColorDodge", BlendMode::ColorDodge},
        {"ColorBurn", BlendMode::ColorBurn},   {"HardLight", BlendMode::HardLight},
        {"SoftLight", BlendMode::SoftLight},   {"Difference", BlendMode::Difference},
        {"Exclusion", BlendMode::Exclusion},   {"Hue", BlendMode::Hue},
        {"Saturation", BlendMode::Saturation}, {"Color", BlendMode::Color},
        {"Luminosity", BlendMode::Luminosity},
    };
    for (const auto& e : table) {
        if (name == e.name) {
            mode = e.mode;
            return true;
        }
    }
    return false;
}

}  // namespace

BlendMode blendModeOf(PdfFile& file, const Object& value) {
    BlendMode mode = BlendMode::Normal;
    if (value.isName()) {
        known(value.str(), mode);
    } else if (value.isArray()) {
        const auto& names = value.array();
        for (std::size_t i = 0; i < names.size() && i < kMaxBlendNames; ++i) {
            Object n = file.resolve(names[i]);
            // The array runs in order of preference, so the search ends at the first known name:
            // [/Foo /Multiply /Screen] gives Multiply. Elements that are not names are passed
            // over.
            if (n.isName() && known(n.str(), mode)) break;
        }
    }
    return mode;
}

}  // namespace content
}  // namespace pdf
