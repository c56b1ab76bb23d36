// A CMap: splits strings into codes (codespace ranges) and maps codes to CIDs (encoding CMaps)
// or to Unicode (ToUnicode CMaps and the CID -> Unicode tables of the CJK collections).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "font/range_map.h"

namespace pdf {

struct CodespaceRange {
    uint8_t len = 1;        // bytes of a code in this range, 1..4
    uint32_t lo = 0, hi = 0;
    bool matches(const unsigned char* p) const;  // every byte within its own bounds
};

// How the codes of a Unicode CMap spell their character: as UTF-16 (the UCS2 and UTF16 CMaps),
// UTF-8 or UTF-32. Plain for every other CMap.
enum class CodeForm { Plain, Utf16, Utf8, Utf32 };

// The code point a code of `len` bytes spells in `form`; false when it spells none.
bool codePoint(CodeForm form, uint32_t code, int len, char32_t& out);

class CMap {
public:
    // Reads the code at p (n > 0 bytes left): its length is that of the codespace range it falls in;
    // bytes that fit no range take the length of a range with a matching first byte (or the
    // shortest), and *valid is set false. With no codespace at all, codes are `fallbackLen` bytes.
    int readCode(const unsigned char* p, std::size_t n, uint32_t& code, bool* valid = nullptr,
                 int fallbackLen = 2) const;

    // code (of `len` bytes) -> CID, through this map then the one it uses (usecmap).
    bool cid(uint32_t code, int len, uint32_t& out) const;
    // code -> Unicode, replacing `out`. Unicode maps are keyed by code value alone: producers often
    // write ToUnicode keys with a different length than the font's codes.
    bool unicode(uint32_t code, std::u32string& out) const;

    int wmode() const { return wmode_; }
    CodeForm codeForm() const { return codeForm_; }
    bool identity() const { return identity_; }
    const std::string& name() const { return name_; }
    const std::string& registry() const { return registry_; }
    const std::string& ordering() const { return ordering_; }
    int supplement() const { return supplement_; }
    const std::vector<CodespaceRange>& codespace() const { return codespace_; }
    bool hasCodespace() const;        // here or in the parent
    bool hasUnicode() const;          // maps any code to Unicode
    bool hasCids() const;

    // Building (parser, predefined loader).
    void setName(std::string n) { name_ = std::move(n); }
    void setWMode(int w) { wmode_ = w ? 1 : 0; }
    void setIdentity(bool v) { identity_ = v; }
    // UTF-8 and UTF-32 forms find CIDs by spelling the code in UTF-16 and asking the parent, the
    // UTF16 CMap of the same collection.
    void setCodeForm(CodeForm f) { codeForm_ = f; }
    void setSystemInfo(std::string registry, std::string ordering, int supplement);
    void setParent(std::shared_ptr<const CMap> p) { parent_ = std::move(p); }
    void addCodespace(int len, uint32_t lo, uint32_t hi);
    void addCidRange(int len, uint32_t lo, uint32_t hi, uint32_t cid);
    void addNotdefRange(int len, uint32_t lo, uint32_t hi, uint32_t cid);
    void addUnicodeRange(uint32_t lo, uint32_t hi, char32_t first);   // first, first+1, ...
    void addUnicodeString(uint32_t code, std::u32string text);        // several code points
    std::size_t entryCount() const { return entries_; }
    void freeze();

private:
    static uint64_t key(int len, uint32_t code) { return (static_cast<uint64_t>(len) << 32) | code; }

    std::string name_, registry_, ordering_;
    int supplement_ = 0;
    int wmode_ = 0;
    bool identity_ = false;       // code == CID, two bytes (Identity-H/V)
    CodeForm codeForm_ = CodeForm::Plain;
    std::vector<CodespaceRange> codespace_;
    RangeMap cids_, uni_;
    std::vector<RangeMap::Range> notdefs_;   // base is the one CID of the whole range
    std::map<uint32_t, std::u32string> strings_;   // multi-code-point destinations
    std::size_t entries_ = 0;
    std::shared_ptr<const CMap> parent_;
};

// Parses CMap text (embedded encoding CMaps and ToUnicode streams). Damage is reported through
// `warn` and parsing goes on; `useCMap` resolves a usecmap name (may return null).
struct CMapParseOptions {
    std::function<void(const std::string&)> warn;
    std::function<std::shared_ptr<const CMap>(const std::string&)> useCMap;
};
std::shared_ptr<CMap> parseCMap(const std::string& text, const CMapParseOptions& opts = {});

// Decodes UTF-16BE bytes (surrogate pairs joined; a lone surrogate is kept as is).
std::u32string utf16beToUtf32(const unsigned char* p, std::size_t n);

}  // namespace pdf
