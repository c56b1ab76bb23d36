// Builds form streams in tests, value by value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Each call appends to one vector and returns the builder, so a chain reads in stream order. A
// component is begin, its properties, end, its children, end; nesting is not checked.
class StreamBuilder {
public:
    StreamBuilder() { raw("TPF0"); }
    StreamBuilder& begin(const std::string& cls, const std::string& name) { return shortStr(cls).shortStr(name); }
    StreamBuilder& end() { return byte(0); }  // ends a property list or a child list
    StreamBuilder& integer(const std::string& prop, int v) {
        shortStr(prop);
        // -11 fits one signed byte: tag 2, then F5. 192 does not: tag 3, then C0 00. Values must
        // fit 16 bits, as higher bits are dropped.
        if (v >= -128 && v <= 127) return byte(2).byte(static_cast<std::uint8_t>(v));
        byte(3).byte(static_cast<std::uint8_t>(v & 0xFF));
        return byte(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    StreamBuilder& str(const std::string& prop, const std::string& v) { return shortStr(prop).byte(6).shortStr(v); }
    StreamBuilder& ident(const std::string& prop, const std::string& v) { return shortStr(prop).byte(7).shortStr(v); }
    StreamBuilder& boolean(const std::string& prop, bool v) { return shortStr(prop).byte(v ? 9 : 8); }
    StreamBuilder& wide(const std::string& prop, const std::wstring& v) {
        shortStr(prop).byte(18).u32(static_cast<std::uint32_t>(v.size()));
        // Low byte first, so 0x8B80 is written as 80 8B. The count before it is in characters, not
        // bytes.
        for (wchar_t c : v) byte(static_cast<std::uint8_t>(c & 0xFF)).byte(static_cast<std::uint8_t>(c >> 8));
        return *this;
    }
    StreamBuilder& binary(const std::string& prop, const std::string& bytes) {
        shortStr(prop).byte(10).u32(static_cast<std::uint32_t>(bytes.size()));
        return raw(bytes);
    }
    StreamBuilder& emptySet(const std::string& prop) { return shortStr(prop).byte(11).byte(0); }
    StreamBuilder& byte(std::uint8_t b) {
        data_.push_back(b);
        return *this;
    }
    // Adds no length, which suits the signature and data whose size is already written.
    StreamBuilder& raw(const std::string& s) {
        data_.insert(data_.end(), s.begin(), s.end());
        return *this;
    }
    // The length is one byte, so a text may have at most 255 characters.
    StreamBuilder& shortStr(const std::string& s) { return byte(static_cast<std::uint8_t>(s.size())).raw(s); }
    StreamBuilder& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};
