// Tokenizer and object parser over a byte range, shared by the file layer (objects, trailers,
// object streams) and the content interpreter (operands and operators).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_source.h"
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

// Memory that the streamed parsers of one page hold together: their read-ahead windows and the
// operands they have read that no operator has used yet. A page's content and the forms and
// glyph procedures it runs inside each other share one, so that nesting cannot multiply it.
struct ContentMemory {
    std::size_t limit = Limits{}.maxContentBuffered;
    std::size_t windows = 0;   // at most half the limit, counted while a window is copied to a larger one
    std::size_t operands = 0;  // at most an eighth: the objects and their arrays grow, and are copied, in it
};

class Parser {
public:
    Parser(std::string_view data, ParseMode mode, const Limits& limits = Limits{}, WarnFn warn = {});
    // Streamed: reads `source` a window at a time, so a stream of any length is parsed in
    // little memory. An item (a token, an array, an inline image) longer than the window may
    // grow to ends the stream; operands beyond their share of `memory` are dropped (the
    // operator then finds too few). Meant for content streams: read until the next operator.
    Parser(ByteSource& source, ParseMode mode, const Limits& limits, WarnFn warn, ContentMemory& memory);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Reads the next item; false at the end of the data. Malformed bytes are skipped with a
    // warning; nesting deeper than Limits::maxNesting is skipped (never recursed into).
    bool next(Item& item) { return src_ ? nextStreamed(item) : nextBuffered(item); }

    // In a streamed parser, data() is only the window and seek() moves inside it.
    std::size_t pos() const { return base_ + pos_; }
    void seek(std::size_t p) { pos_ = p < data_.size() ? p : data_.size(); }
    std::string_view data() const { return data_; }
    bool atEnd() { skipSpace(); return pos_ >= data_.size(); }

    // Skips whitespace and comments.
    void skipSpace();

    // Call right after the keyword ID of an inline image. Returns the image bytes and leaves
    // pos() after the closing EI. expectedLength (when the caller can compute it from an
    // unfiltered image's size) is tried first.
    // The view is valid until the next call.
    std::string_view inlineImageData(std::size_t expectedLength = std::string_view::npos);

    // Character classes of the syntax, looked up in one table: the lexer asks for every byte.
    enum : unsigned char { kSpace = 1, kDelim = 2 };
    static const unsigned char kCharClass[256];
    static bool isSpace(unsigned char c) { return kCharClass[c] & kSpace; }
    static bool isDelim(unsigned char c) { return kCharClass[c] & kDelim; }
    static bool isRegular(unsigned char c) { return kCharClass[c] == 0; }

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
    void report(const std::string& msg);

    // Where an inline image's data ends. sure: told by its length or a plausible EI, not by
    // the fallbacks that only the end of the data makes final.
    struct InlineEnd {
        std::size_t begin, end, next;
        bool sure, found;
    };
    InlineEnd findInlineEnd(std::size_t expectedLength) const;

    bool nextBuffered(Item& item);
    // Streamed reading; the rare paths kept out of the one run for every item.
    bool nextStreamed(Item& item);
    void readAgain(std::size_t start, std::size_t heldAtStart);
    void reportHeld();
    void dropOperand(Item& item);
    void skipSpaceStreamed();
    bool grow(std::size_t keepFrom);  // drops bytes before keepFrom, reads more; false at the end
    // Counts an operand's memory: the elements of containers and strings (a few numbers
    // and names between operators are not worth it).
    void charge(const Object& o);
    void chargeToken(Tok t, const Item& it) {
        if (memory_ && (t == Tok::Obj || t == Tok::ArrayOpen || t == Tok::DictOpen))
            charge(t == Tok::Obj ? it.object : Object());
    }
    bool overBudget() const { return memory_ && memory_->operands > memory_->limit / 8; }
    void release(std::size_t downTo);  // gives back what operands read since then held
    bool dropRest(Tok t);  // over the bound: skips the rest of the container being read
    void noteDropped();    // warns once that operands were dropped

    std::string_view data_;
    std::size_t pos_ = 0;
    ParseMode mode_;
    int maxNesting_;
    std::size_t maxWarnings_;
    WarnFn warn_;
    std::size_t warnings_ = 0;
    std::vector<Array> scratch_;  // parseArray's element buffers, one per nesting depth
    std::vector<Dict::Entries> dictScratch_;  // parseDict's, the same way

    ByteSource* src_ = nullptr;
    ContentMemory* memory_ = nullptr;
    std::unique_ptr<char[]> window_;
    std::size_t capacity_ = 0;      // of window_, counted in memory_->windows
    std::size_t held_ = 0;          // counted in memory_->operands for the operands read so far
    bool afterOperator_ = false;    // the last item was an operator: its operands are used
    bool warnedOperands_ = false;
    std::size_t base_ = 0;          // offset of the window's first byte in the stream
    bool srcEnd_ = true;            // nothing more will come into the window
    bool touchedEnd_ = false;       // the item being read stepped back from the window's end
    std::vector<std::string> heldWarnings_;  // of the item being read: given once it is complete
};

}  // namespace pdf
