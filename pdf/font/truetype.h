// The parts of a TrueType/OpenType program that carry character identity: the cmap subtables
// (formats 0, 4, 6, 12) and the glyph names of the post table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdf {

class TrueTypeInfo {
public:
    // Parses what it can; a damaged table is left out (see ok flags below).
    explicit TrueTypeInfo(const std::string& data);

    struct Cmap {
        uint16_t platform = 0, encoding = 0;
        std::vector<std::pair<uint32_t, uint16_t>> map;   // code -> glyph id, sorted by code
        uint16_t glyph(uint32_t code) const;               // 0 when unmapped
    };
    const Cmap* cmap(uint16_t platform, uint16_t encoding) const;   // null when absent
    const std::vector<Cmap>& cmaps() const { return cmaps_; }
    // The Unicode subtable: (3,10), (3,1) or platform 0; null when absent.
    const Cmap* unicodeCmap() const;

    // post table glyph names (empty strings for ids without one).
    const std::vector<std::string>& glyphNames() const { return names_; }
    uint16_t glyphByName(const std::string& name) const;   // 0 when unknown
    uint32_t numGlyphs() const { return numGlyphs_; }
    bool valid() const { return valid_; }

private:
    void readCmap(const std::string& data, uint32_t off, uint32_t len);
    void readPost(const std::string& data, uint32_t off, uint32_t len);

    std::vector<Cmap> cmaps_;
    std::vector<std::string> names_;
    uint32_t numGlyphs_ = 0;
    bool valid_ = false;
};

// Parses one cmap subtable at `data` (formats 0, 4, 6, 12). Exposed for tests.
bool parseCmapSubtable(const unsigned char* data, std::size_t size, std::vector<std::pair<uint32_t, uint16_t>>& out);

}  // namespace pdf

namespace pdf {
// Copies the table `tag` (4 characters) of an sfnt (TrueType/OpenType) program; false when absent.
bool findSfntTable(const std::string& data, const char* tag, std::string& out);
}  // namespace pdf
