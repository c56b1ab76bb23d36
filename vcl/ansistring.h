// An 8-bit string in the system code page. Value semantics; Length counts bytes.
#pragma once
#include <string>
#include <utility>

class AnsiString {
public:
    AnsiString() = default;
    // A null pointer becomes an empty string. The constructor is implicit, so literals can be
    // passed as AnsiString.
    AnsiString(const char* s) : s_(s ? s : "") {}
    AnsiString(std::string s) : s_(std::move(s)) {}
    // Takes exactly len bytes, NULs included, so s needs no terminator but len must not be
    // negative.
    AnsiString(const char* s, int len) : s_(s, static_cast<std::size_t>(len)) {}

    const char* c_str() const { return s_.c_str(); }
    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const std::string& str() const { return s_; }

    AnsiString& operator+=(const AnsiString& o) { s_ += o.s_; return *this; }
    // The left operand is a copy, so neither argument changes.
    friend AnsiString operator+(AnsiString a, const AnsiString& b) { a += b; return a; }
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
    friend bool operator!=(const AnsiString& a, const AnsiString& b) { return a.s_ != b.s_; }

private:
    std::string s_;
};
