// Tokenizer and object parser over a byte range, shared by the file layer (objects, trailers,
// object streams) and the content interpreter (operands and operators).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "core/object.h"

namespace pdf {

// One item read from the bytes: an object, or a bare keyword (an operator such as Tj, BI, ID,
// obj, stream...). true/false/null come back as objects.
struct Item {
    enum class Kind { Object, Keyword };
    Kind kind = Kind::Object;
    Object object;        // when kind == Object
    std::string keyword;  // when kind == Keyword

    bool isKeyword(const char* k) const { return kind == Kind::Keyword && keyword == k; }
};

enum class ParseMode {
    File,     // "n g R" is a reference
    Content,  // no references; '{' and '}' are keywords (calculator functions)
};

using WarnFn = std::function<void(const std::string&)>;

class Parser {
public:
    Parser(std::string_view data, ParseMode mode, const Limits& limits = Limits{}, WarnFn warn = {});

    // Reads the next item; false at the end of the data. Malformed bytes are skipped with a
    // warning; nesting deeper than Limits::maxNesting is skipped (never recursed into).
    bool next(Item& item);

    std::size_t pos() const { return pos_; }
    void seek(std::size_t p) { pos_ = p < data_.size() ? p : data_.size(); }
    std::string_view data() const { return data_; }
    bool atEnd() { skipSpace(); return pos_ >= data_.size(); }

    // Skips whitespace and comments.
    void skipSpace();

    // Call right after the keyword ID of an inline image. Returns the image bytes and leaves
    // pos() after the closing EI. expectedLength (when the caller can compute it from an
    // unfiltered image's size) is tried first.
    std::string_view inlineImageData(std::size_t expectedLength = std::string_view::npos);

    static bool isSpace(unsigned char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
    }
    static bool isDelim(unsigned char c) {
        return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
               c == '}' || c == '/' || c == '%';
    }
    static bool isRegular(unsigned char c) { return !isSpace(c) && !isDelim(c); }

private:
    enum class Tok { End, Obj, Keyword, ArrayOpen, ArrayClose, DictOpen, DictClose };
    Tok lex(Item& item);           // one token; compound objects are built by parse()
    bool parse(Item& item, int depth);
    Object parseArray(int depth);
    Object parseDict(int depth);
    void skipNested();             // skips to the bracket that closes the one just read
    Object lexNumber();
    Object lexLiteralString();
    Object lexHexString();
    Object lexName();
    bool tryReference(int64_t num, Object& out);
    void warn(const std::string& msg);

    std::string_view data_;
    std::size_t pos_ = 0;
    ParseMode mode_;
    int maxNesting_;
    WarnFn warn_;
    int warnings_ = 0;
    std::vector<Array> scratch_;  // parseArray's element buffers, one per nesting depth
};

}  // namespace pdf
