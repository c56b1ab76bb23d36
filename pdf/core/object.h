// The PDF object model: a small value type. Arrays, dictionaries and streams are shared,
// immutable once parsed, so copying an Object is cheap.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pdf {

enum class Type : uint8_t { Null, Bool, Int, Real, String, Name, Array, Dict, Stream, Ref };

struct Ref {
    int num = 0;
    int gen = 0;
    bool operator==(const Ref& o) const { return num == o.num && gen == o.gen; }
    bool operator<(const Ref& o) const { return num < o.num || (num == o.num && gen < o.gen); }
};

class Object;
using Array = std::vector<Object>;

class Dict {
public:
    using Entries = std::vector<std::pair<std::string, Object>>;
    Dict() = default;
    // Takes the entries as they are: keys must be distinct (the parser collects them so).
    explicit Dict(Entries entries) : entries_(std::move(entries)) {}

    // Returns the value for key (without the leading '/'), or a null object.
    const Object& get(const std::string& key) const;
    bool has(const std::string& key) const;
    void set(std::string key, Object value);  // replaces an existing key
    const Entries& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    Entries entries_;
};

// A stream as found in the file: its dictionary and its raw (still encoded, maybe encrypted) bytes.
// Streams read from a file point into the file's own buffer rather than copying their bytes out.
struct StreamData {
    Dict dict;
    std::shared_ptr<const std::string> raw;  // holds the encoded bytes (for file streams, the whole file)
    std::size_t offset = 0;                  // where they start in *raw
    std::size_t length = std::string::npos;  // how many; npos: up to the end of *raw
    Ref ref;                                 // object that holds it (needed for decryption)
    bool decrypted = false;                  // raw is already plain (object streams, unencrypted files)

    // The encoded bytes; empty when there is no buffer.
    std::string_view bytes() const {
        if (!raw || offset > raw->size()) return std::string_view();
        return std::string_view(*raw).substr(offset, length);
    }
    // The same encoded bytes, to be read the same way (decrypted or not).
    bool sameBytes(const StreamData& o) const {
        return raw == o.raw && offset == o.offset && length == o.length && decrypted == o.decrypted;
    }
};

class Object {
public:
    Object() = default;
    static Object null() { return Object(); }
    // The scalar makers and number() are inline: the content parser and the operators make
    // and read a number for nearly every token.
    static Object boolean(bool v) { return Object(Type::Bool, v ? 1 : 0); }
    static Object integer(int64_t v) { return Object(Type::Int, v); }
    static Object real(double v) {
        Object o;
        o.type_ = Type::Real;
        o.r_ = v;
        return o;
    }
    static Object string(std::string bytes);   // literal or hex string, decoded bytes
    static Object name(std::string n);         // without '/', #xx escapes resolved
    static Object array(Array a);
    static Object dict(Dict d);
    static Object stream(StreamData s);
    static Object ref(Ref r);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInt() const { return type_ == Type::Int; }
    bool isReal() const { return type_ == Type::Real; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isName() const { return type_ == Type::Name; }
    bool isName(const char* n) const { return type_ == Type::Name && str() == n; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isStream() const { return type_ == Type::Stream; }
    bool isRef() const { return type_ == Type::Ref; }

    // Accessors return a neutral value when the type does not match (damage is not fatal).
    bool boolean() const { return type_ == Type::Bool && i_ != 0; }
    int64_t integer() const;            // Real is truncated
    double number() const {             // Int or Real
        return type_ == Type::Int ? static_cast<double>(i_) : type_ == Type::Real ? r_ : 0;
    }
    const std::string& str() const;     // String bytes or Name text
    const Array& array() const;
    const Dict& dict() const;           // Dict, or the dictionary of a Stream
    const StreamData& stream() const;
    Ref ref() const { return Ref{static_cast<int>(i_), gen_}; }

    // Shorthand for dict().get(key).
    const Object& operator[](const std::string& key) const { return dict().get(key); }

private:
    Object(Type t, int64_t i) : type_(t), i_(i) {}

    Type type_ = Type::Null;
    int gen_ = 0;
    // One number per object, read only after the type says which: sharing the storage keeps an
    // Object at 32 bytes, and the objects of a file's parsed dictionaries and arrays stay cached.
    union {
        int64_t i_ = 0;  // Bool, Int, Ref number
        double r_;       // Real
    };
    std::shared_ptr<const void> p_;  // string / Array / Dict / StreamData
};

}  // namespace pdf
