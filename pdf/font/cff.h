// The parts of a CFF font program that carry character identity: glyph names (charset with the
// standard strings), the built-in encoding, and for CID-keyed fonts the glyph id -> CID map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pdf {

class CffInfo {
public:
    explicit CffInfo(const std::string& data);

    bool valid() const { return valid_; }
    bool cidKeyed() const { return cidKeyed_; }
    uint32_t numGlyphs() const { return static_cast<uint32_t>(charset_.size()); }
    // Glyph name of a glyph id (name-keyed fonts); empty when unknown.
    std::string glyphName(uint32_t gid) const;
    // CID of a glyph id (CID-keyed fonts); the gid itself when unknown.
    uint32_t cidOf(uint32_t gid) const { return gid < charset_.size() ? charset_[gid] : gid; }
    // Built-in encoding: code -> glyph name (empty when unencoded). Standard when the font says so.
    const std::vector<std::string>& encoding() const { return encoding_; }
    // Name INDEX entry 0 (the FontName).
    const std::string& fontName() const { return fontName_; }

private:
    std::vector<uint16_t> charset_;        // gid -> SID (or CID)
    std::vector<std::string> strings_;     // custom strings (SID 391 on)
    std::vector<std::string> encoding_;    // 256 entries
    std::string fontName_;
    bool valid_ = false, cidKeyed_ = false;
    std::string sidName(uint32_t sid) const;
};

// The standard string of a SID below 391 (expert-set names included); empty beyond.
const char* cffStandardString(uint32_t sid);

}  // namespace pdf
