#include "core/parser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace pdf {

namespace {
// Bytes after EI that must look like content-stream text for EI to count as the real end.
constexpr std::size_t kEiLookahead = 64;
// A streamed parser's window to begin with; an item longer than the window doubles it.
constexpr std::size_t kWindow = 16 * 1024;

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

const unsigned char Parser::kCharClass[256] = {
    // NUL, TAB, LF, FF, CR are blanks; so is the space, below.
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    //  !  "  #  $  %  &  '  (  )  *  +  ,  -  .  /  0  1  2  3  4  5  6  7  8  9  :  ;  <  =  >  ?
    1, 0, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0,
    // @  A ... Z  [  \  ]  ^  _
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0,
    // `  a ... z  {  |  }  ~  DEL
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0,
    // 128-255: regular
};

Parser::Parser(std::string_view data, ParseMode mode, const Limits& limits, WarnFn warn)
    : data_(data), mode_(mode), maxNesting_(limits.maxNesting), maxWarnings_(limits.maxWarnings),
      warn_(std::move(warn)) {}

Parser::Parser(ByteSource& source, ParseMode mode, const Limits& limits, WarnFn warn, ContentMemory& memory)
    : mode_(mode), maxNesting_(limits.maxNesting), maxWarnings_(limits.maxWarnings), warn_(std::move(warn)),
      src_(&source), memory_(&memory),
      srcEnd_(false) {}

Parser::~Parser() {
    if (!memory_) return;
    memory_->windows -= capacity_;
    release(0);
}

void Parser::charge(const Object& o) {
    // An object's cost in memory: its value, the shared block of a string, name or container,
    // and a string's bytes. Close enough to hold a bound, cheap enough to count every token.
    constexpr std::size_t kObjectCost = 64;
    const std::size_t cost = kObjectCost + (o.isString() || o.isName() ? o.str().size() : 0);
    held_ += cost;
    memory_->operands += cost;
}

void Parser::noteDropped() {
    if (!warnedOperands_) report("operands over their share of the content memory bound: dropped");
    warnedOperands_ = true;
}

bool Parser::dropRest(Tok t) {
    noteDropped();
    if (t == Tok::ArrayOpen || t == Tok::DictOpen) skipNested();
    skipNested();
    return true;
}

void Parser::release(std::size_t downTo) {
    memory_->operands -= held_ - downTo;
    held_ = downTo;
}

void Parser::warn(const std::string& msg) {
    if (!warn_ || warnings_ + heldWarnings_.size() >= maxWarnings_) return;
    std::string w = msg + " (offset " + std::to_string(base_ + pos_) + ")";
    // A streamed item that reached the window's end is read again with more bytes: its
    // warnings wait until it is complete.
    if (src_) heldWarnings_.push_back(std::move(w));
    else report(w);
}

void Parser::report(const std::string& msg) {
    if (!warn_ || warnings_ >= maxWarnings_) return;
    ++warnings_;
    warn_(msg);
}

bool Parser::grow(std::size_t keepFrom) {
    const std::size_t len = data_.size();
    if (keepFrom > 0) {
        std::memmove(window_.get(), window_.get() + keepFrom, len - keepFrom);
        base_ += keepFrom;
        pos_ -= keepFrom;
    }
    std::size_t have = len - keepFrom;
    data_ = std::string_view(window_.get(), have);
    if (srcEnd_) return false;
    // A window at least half free: an item longer than half of it doubles it.
    const std::size_t want = std::max(kWindow, 2 * have);
    if (want > capacity_) {
        if (memory_->windows + want > memory_->limit / 2) {
            report("content item longer than its share of the " + std::to_string(memory_->limit >> 20) +
                   " MiB bound at offset " + std::to_string(base_ + pos_) + ": the rest of the stream is skipped");
            srcEnd_ = true;
            return false;
        }
        std::unique_ptr<char[]> bigger(new char[want]);
        if (have) std::memcpy(bigger.get(), window_.get(), have);
        window_ = std::move(bigger);
        memory_->windows += want - capacity_;
        capacity_ = want;
    }
    const std::size_t before = have;
    while (have < capacity_) {
        const std::size_t got = src_->read(window_.get() + have, capacity_ - have);
        if (got == 0) {
            srcEnd_ = true;
            break;
        }
        have += got;
    }
    data_ = std::string_view(window_.get(), have);
    return have > before;
}

void Parser::skipSpaceStreamed() {
    bool comment = false;  // the window ended inside a comment
    for (;;) {
        const std::size_t n = data_.size();
        if (comment) {
            while (pos_ < n && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
            comment = pos_ == n;
        }
        if (!comment) {
            while (pos_ < n) {
                const unsigned char c = data_[pos_];
                if (isSpace(c)) {
                    ++pos_;
                } else if (c == '%') {
                    while (++pos_ < n && data_[pos_] != '\n' && data_[pos_] != '\r') {}
                    comment = pos_ == n;
                } else {
                    return;
                }
            }
        }
        if (srcEnd_) return;
        grow(pos_);  // blanks and comments read so far are not needed again
    }
}

bool Parser::nextBuffered(Item& item) {
    // Stray closers at top level are damage: skip them and keep reading.
    for (;;) {
        std::size_t start = pos_;
        bool ok = parse(item, 0);
        if (ok) return true;
        if (pos_ >= data_.size()) return false;
        if (pos_ == start) ++pos_;  // guarantees progress on bytes nothing accepts
    }
}

bool Parser::nextStreamed(Item& item) {
    // The operands of the last operator are used by now.
    if (afterOperator_) {
        afterOperator_ = false;
        if (held_) release(0);
    }
    for (;;) {
        const std::size_t start = pos_, heldAtStart = held_;
        touchedEnd_ = false;
        const bool ok = parse(item, 0);
        if ((touchedEnd_ || pos_ >= data_.size()) && !srcEnd_) {
            readAgain(start, heldAtStart);
            continue;
        }
        if (!heldWarnings_.empty()) reportHeld();
        if (!ok) {
            if (pos_ >= data_.size()) return false;
            if (pos_ == start) ++pos_;
            continue;
        }
        if (item.kind == Item::Kind::Keyword) {
            afterOperator_ = true;
            return true;
        }
        if (item.object.isString()) charge(item.object);
        if (held_ == heldAtStart || !overBudget()) return true;
        dropOperand(item);
    }
}

void Parser::readAgain(std::size_t start, std::size_t heldAtStart) {
    // The item may go on past the window: it is read again with more bytes, without the
    // blanks and comments before it.
    pos_ = start;
    heldWarnings_.clear();
    release(heldAtStart);
    skipSpaceStreamed();
    grow(pos_);
}

void Parser::reportHeld() {
    for (const std::string& w : heldWarnings_) report(w);
    heldWarnings_.clear();
}

void Parser::dropOperand(Item& item) {
    noteDropped();
    item.object = Object();
}

void Parser::skipSpace() {
    const std::size_t n = data_.size();
    while (pos_ < n) {
        unsigned char c = data_[pos_];
        if (isSpace(c)) {
            ++pos_;
        } else if (c == '%') {
            while (pos_ < n && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
        } else {
            break;
        }
    }
}

// Returns false at end, or after a stray closer (the caller loops).
bool Parser::parse(Item& item, int depth) {
    Tok t = lex(item);
    switch (t) {
        case Tok::End: return false;
        case Tok::Obj:
        case Tok::Keyword: return true;
        case Tok::ArrayOpen:
        case Tok::DictOpen:
            if (depth >= maxNesting_) {
                warn("nesting too deep, skipped");
                skipNested();
                item.kind = Item::Kind::Object;
                item.object = Object();
                return true;
            }
            item.kind = Item::Kind::Object;
            item.object = t == Tok::ArrayOpen ? parseArray(depth + 1) : parseDict(depth + 1);
            return true;
        case Tok::ArrayClose:
        case Tok::DictClose:
            warn("unbalanced closing bracket");
            return false;
    }
    return false;
}

Object Parser::parseArray(int depth) {
    // Elements collect in a vector kept per depth and reused, so that each array costs one
    // allocation of its exact size rather than a growing vector's several (TJ arrays in
    // content streams are the bulk of the parsing).
    const std::size_t level = static_cast<std::size_t>(depth);
    if (scratch_.size() <= level) scratch_.resize(level + 1);
    scratch_[level].clear();
    auto a = [this, level]() -> Array& { return scratch_[level]; };  // re-fetched: nested calls may grow scratch_
    Item it;
    for (;;) {
        std::size_t before = pos_;
        Tok t = lex(it);
        chargeToken(t, it);
        if (t == Tok::End) {
            warn("unterminated array");
            break;
        }
        if (t == Tok::ArrayClose) break;
        if (t == Tok::DictClose) {
            warn("'>>' inside array");
            continue;
        }
        if (t == Tok::Keyword) {
            // In content, an operator inside an array means the ']' was lost: end the array
            // before the operator so it is still executed.
            if (mode_ == ParseMode::Content) {
                warn("operator inside array");
                if (pos_ >= data_.size()) touchedEnd_ = true;  // the operator may be cut short
                pos_ = before;
                break;
            }
            warn("keyword '" + it.keyword + "' inside array ignored");
            continue;
        }
        if (overBudget() && dropRest(t)) break;
        if (t == Tok::ArrayOpen || t == Tok::DictOpen) {
            if (depth >= maxNesting_) {
                warn("nesting too deep, skipped");
                skipNested();
                a().emplace_back();
                continue;
            }
            Object inner = t == Tok::ArrayOpen ? parseArray(depth + 1) : parseDict(depth + 1);
            a().push_back(std::move(inner));
            continue;
        }
        a().push_back(std::move(it.object));
    }
    Array& items = a();
    Array exact(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    items.clear();
    return Object::array(std::move(exact));
}

Object Parser::parseDict(int depth) {
    // Entries collect per depth as parseArray's elements do, and the dictionary gets a vector of
    // its exact size: parsed objects stay cached for the whole run, and a grown vector's spare
    // room was about a quarter of what their dictionaries held.
    const std::size_t level = static_cast<std::size_t>(depth);
    if (dictScratch_.size() <= level) dictScratch_.resize(level + 1);
    dictScratch_[level].clear();
    auto d = [this, level]() -> Dict::Entries& { return dictScratch_[level]; };  // nested calls may grow it
    Item it;
    std::string key;
    bool haveKey = false;
    for (;;) {
        std::size_t before = pos_;
        Tok t = lex(it);
        chargeToken(t, it);
        if (t == Tok::End) {
            warn("unterminated dictionary");
            break;
        }
        if (t == Tok::DictClose) break;
        if (t == Tok::ArrayClose) {
            warn("']' inside dictionary");
            continue;
        }
        Object value;
        if (t == Tok::Keyword) {
            // A dictionary cut short by 'stream', 'endobj' or an operator: close it here.
            if (it.keyword == "stream" || it.keyword == "endobj" || it.keyword == "obj" ||
                mode_ == ParseMode::Content) {
                warn("unterminated dictionary");
                if (pos_ >= data_.size()) touchedEnd_ = true;  // the keyword may be cut short
                pos_ = before;
                break;
            }
            warn("keyword '" + it.keyword + "' inside dictionary ignored");
            continue;
        }
        if (overBudget() && dropRest(t)) break;
        if (t == Tok::ArrayOpen || t == Tok::DictOpen) {
            if (depth >= maxNesting_) {
                warn("nesting too deep, skipped");
                skipNested();
            } else {
                value = t == Tok::ArrayOpen ? parseArray(depth + 1) : parseDict(depth + 1);
            }
        } else {
            value = std::move(it.object);
        }
        if (!haveKey) {
            if (value.isName()) {
                key = value.str();
                haveKey = true;
            } else {
                warn("dictionary key is not a name");
            }
            continue;
        }
        // A null value is the same as an absent key; a repeated key replaces the earlier value.
        if (!value.isNull()) {
            Dict::Entries& entries = d();
            auto same = std::find_if(entries.begin(), entries.end(),
                                     [&key](const std::pair<std::string, Object>& e) { return e.first == key; });
            if (same != entries.end())
                same->second = std::move(value);
            else
                entries.emplace_back(std::move(key), std::move(value));
        }
        haveKey = false;
    }
    if (haveKey) warn("dictionary key without value");
    Dict::Entries& entries = d();
    Dict::Entries exact(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    entries.clear();
    return Object::dict(Dict(std::move(exact)));
}

void Parser::skipNested() {
    // Iterative: counts brackets, steps over strings so that brackets inside them do not count.
    int level = 1;
    Item it;
    while (level > 0) {
        Tok t = lex(it);
        if (t == Tok::End) return;
        if (t == Tok::ArrayOpen || t == Tok::DictOpen) ++level;
        if (t == Tok::ArrayClose || t == Tok::DictClose) --level;
    }
}

Parser::Tok Parser::lex(Item& item) {
    const std::size_t n = data_.size();
    // Stray '>' and ')' are skipped here in a loop, not by recursion: a run of them is unbounded.
    for (;;) {
        skipSpace();
        if (pos_ >= n) return Tok::End;
        unsigned char s = data_[pos_];
        if ((s == ')' ) || (s == '>' && !(pos_ + 1 < n && data_[pos_ + 1] == '>'))) {
            warn(s == ')' ? "stray ')'" : "stray '>'");
            ++pos_;
            continue;
        }
        break;
    }
    unsigned char c = data_[pos_];
    item.kind = Item::Kind::Object;
    switch (c) {
        case '[': ++pos_; return Tok::ArrayOpen;
        case ']': ++pos_; return Tok::ArrayClose;
        case '<':
            if (pos_ + 1 < n && data_[pos_ + 1] == '<') {
                pos_ += 2;
                return Tok::DictOpen;
            }
            item.object = lexHexString();
            return Tok::Obj;
        case '>':
            if (pos_ + 1 < n && data_[pos_ + 1] == '>') {
                pos_ += 2;
                return Tok::DictClose;
            }
            break;  // not reached: handled above
        case '(': item.object = lexLiteralString(); return Tok::Obj;
        case '/': item.object = lexName(); return Tok::Obj;
        case '{':
        case '}':
            ++pos_;
            item.kind = Item::Kind::Keyword;
            item.keyword.assign(1, static_cast<char>(c));
            return Tok::Keyword;
        default: break;
    }
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
        std::size_t start = pos_;
        Object num = lexNumber();
        if (pos_ > start) {
            if (num.isInt() && mode_ == ParseMode::File) {
                Object r;
                if (tryReference(num.integer(), r)) num = std::move(r);
            }
            item.object = std::move(num);
            return Tok::Obj;
        }
        pos_ = start;  // a lone sign or dot: fall through to a keyword
    }
    std::size_t start = pos_;
    while (pos_ < n && isRegular(static_cast<unsigned char>(data_[pos_]))) ++pos_;
    std::string_view word = data_.substr(start, pos_ - start);
    if (word == "true" || word == "false") {
        item.object = Object::boolean(word == "true");
        return Tok::Obj;
    }
    if (word == "null") {
        item.object = Object();
        return Tok::Obj;
    }
    item.kind = Item::Kind::Keyword;
    item.keyword.assign(word.data(), word.size());
    return Tok::Keyword;
}

Object Parser::lexNumber() {
    // Walks a pointer rather than pos_: a number is the commonest token of content streams.
    const char* const begin = data_.data();
    const char* const end = begin + data_.size();
    const char* p = begin + pos_;
    bool neg = false;
    // Doubled or mixed signs ("--5", "+-5") occur in damaged files; the last one wins.
    while (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
    const auto isDigit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    const char* const digits = p;
    uint64_t ip = 0;
    bool overflow = false;
    constexpr uint64_t kTenth = static_cast<uint64_t>(INT64_MAX) / 10;
    for (; p < end && isDigit(*p); ++p) {
        const unsigned d = static_cast<unsigned>(*p - '0');
        if (ip >= kTenth && (ip > kTenth || d > static_cast<unsigned>(INT64_MAX % 10))) {
            overflow = true;  // the integer would not fit in 64 signed bits
            break;
        }
        ip = ip * 10 + d;
    }
    double big = 0;
    if (overflow) {
        // Past 64 bits the value is the digits summed as a double, from the first.
        for (p = digits; p < end && isDigit(*p); ++p) big = big * 10 + static_cast<unsigned>(*p - '0');
    }
    bool anyDigit = p > digits, isReal = false;
    double frac = 0, scale = 1;
    if (p < end && *p == '.') {
        isReal = true;
        ++p;
        for (; p < end && isDigit(*p); ++p) {
            anyDigit = true;
            if (scale > 1e-300) {
                scale /= 10;
                frac += (*p - '0') * scale;
            }
        }
    }
    // Some writers glue a minus or a second dot into numbers ("0.00-5", "1.2.3"): swallow the
    // rest of the regular run so it does not become a keyword.
    while (p < end && (*p == '.' || *p == '-' || isDigit(*p))) ++p;
    pos_ = static_cast<std::size_t>(p - begin);
    if (!anyDigit) return Object::integer(0);
    if (isReal || overflow) {
        double v = (overflow ? big : static_cast<double>(ip)) + frac;
        return Object::real(neg ? -v : v);
    }
    int64_t v = static_cast<int64_t>(ip);
    return Object::integer(neg ? -v : v);
}

bool Parser::tryReference(int64_t num, Object& out) {
    // "num gen R": look ahead without consuming unless the whole pattern matches.
    if (num < 0 || num > INT32_MAX) return false;
    const std::size_t n = data_.size();
    std::size_t p = pos_;
    if (p >= n || !isSpace(static_cast<unsigned char>(data_[p]))) return false;
    while (p < n && isSpace(static_cast<unsigned char>(data_[p]))) ++p;
    std::size_t gs = p;
    int64_t gen = 0;
    while (p < n && data_[p] >= '0' && data_[p] <= '9' && p - gs < 10) gen = gen * 10 + (data_[p++] - '0');
    if (p == gs || gen > INT32_MAX) return false;
    if (p >= n || !isSpace(static_cast<unsigned char>(data_[p]))) return false;
    while (p < n && isSpace(static_cast<unsigned char>(data_[p]))) ++p;
    if (p >= n || data_[p] != 'R') return false;
    if (p + 1 < n && isRegular(static_cast<unsigned char>(data_[p + 1]))) return false;
    pos_ = p + 1;
    out = Object::ref(Ref{static_cast<int>(num), static_cast<int>(gen)});
    return true;
}

Object Parser::lexLiteralString() {
    const std::size_t n = data_.size();
    ++pos_;  // '('
    std::string s;
    int depth = 1;
    while (pos_ < n) {
        char c = data_[pos_++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return Object::string(std::move(s));
        } else if (c == '\r') {
            // Any end of line inside a string reads as a single newline.
            if (pos_ < n && data_[pos_] == '\n') ++pos_;
            s.push_back('\n');
            continue;
        } else if (c == '\\') {
            if (pos_ >= n) break;
            char e = data_[pos_++];
            switch (e) {
                case 'n': s.push_back('\n'); break;
                case 'r': s.push_back('\r'); break;
                case 't': s.push_back('\t'); break;
                case 'b': s.push_back('\b'); break;
                case 'f': s.push_back('\f'); break;
                case '\r':
                    if (pos_ < n && data_[pos_] == '\n') ++pos_;
                    break;  // line continuation
                case '\n': break;
                default:
                    if (e >= '0' && e <= '7') {
                        int v = e - '0';
                        for (int k = 0; k < 2 && pos_ < n && data_[pos_] >= '0' && data_[pos_] <= '7'; ++k)
                            v = v * 8 + (data_[pos_++] - '0');
                        s.push_back(static_cast<char>(v & 0xff));
                    } else {
                        s.push_back(e);  // \( \) \\ and unknown escapes: the character itself
                    }
            }
            continue;
        }
        s.push_back(c);
    }
    warn("unterminated string");
    return Object::string(std::move(s));
}

Object Parser::lexHexString() {
    const std::size_t n = data_.size();
    ++pos_;  // '<'
    std::string s;
    int hi = -1;
    bool bad = false;
    while (pos_ < n) {
        unsigned char c = data_[pos_++];
        if (c == '>') {
            if (hi >= 0) s.push_back(static_cast<char>(hi << 4));  // odd digit count: last one padded
            if (bad) warn("invalid character in hex string");
            return Object::string(std::move(s));
        }
        int v = hexValue(c);
        if (v < 0) {
            if (!isSpace(c)) bad = true;
            continue;
        }
        if (hi < 0) {
            hi = v;
        } else {
            s.push_back(static_cast<char>((hi << 4) | v));
            hi = -1;
        }
    }
    if (hi >= 0) s.push_back(static_cast<char>(hi << 4));
    warn("unterminated hex string");
    return Object::string(std::move(s));
}

Object Parser::lexName() {
    const std::size_t n = data_.size();
    ++pos_;  // '/'
    std::string s;
    while (pos_ < n) {
        unsigned char c = data_[pos_];
        if (!isRegular(c)) break;
        ++pos_;
        if (c == '#') {
            int h = pos_ < n ? hexValue(data_[pos_]) : -1;
            int l = pos_ + 1 < n ? hexValue(data_[pos_ + 1]) : -1;
            if (h >= 0 && l >= 0) {
                s.push_back(static_cast<char>((h << 4) | l));
                pos_ += 2;
                continue;
            }
        }
        s.push_back(static_cast<char>(c));
    }
    return Object::name(std::move(s));
}

namespace {
bool isWs(unsigned char c) { return Parser::isSpace(c); }

// After a candidate EI: the following bytes must look like content text (operators and
// operands), not binary image data that happens to contain "EI".
bool plausibleAfterEi(std::string_view d, std::size_t p) {
    std::size_t end = std::min(d.size(), p + kEiLookahead);
    std::size_t q = p;
    while (q < end && isWs(d[q])) ++q;
    if (q >= d.size()) return true;
    for (std::size_t k = q; k < end; ++k) {
        unsigned char c = d[k];
        if (c < 0x20 && !isWs(c)) return false;
        if (c >= 0x7f) return false;
    }
    // The next token should start like an operand or an operator.
    unsigned char c = d[q];
    return std::isalnum(c) || c == '/' || c == '[' || c == '(' || c == '<' || c == '-' || c == '+' ||
           c == '.' || c == '%' || c == '\'' || c == '"' || c == 'Q';
}

bool eiAt(std::string_view d, std::size_t i) {
    return i + 1 < d.size() && d[i] == 'E' && d[i + 1] == 'I' && (i + 2 == d.size() || isWs(d[i + 2]));
}
}  // namespace

Parser::InlineEnd Parser::findInlineEnd(std::size_t expectedLength) const {
    const std::size_t n = data_.size();
    // One whitespace byte separates ID from the data (CR LF is accepted as one).
    std::size_t start = pos_;
    if (start < n && isWs(data_[start])) {
        if (data_[start] == '\r' && start + 1 < n && data_[start + 1] == '\n') ++start;
        ++start;
    }
    if (expectedLength != std::string_view::npos && start <= n && expectedLength <= n - start) {
        std::size_t q = start + expectedLength;
        std::size_t e = q;
        while (e < n && isWs(data_[e])) ++e;
        if (eiAt(data_, e)) return {start, q, e + 2, true, true};
    }
    std::size_t firstCandidate = std::string_view::npos;
    for (std::size_t i = start; i + 1 < n; ++i) {
        if (data_[i] != 'E' || data_[i + 1] != 'I') continue;
        if (i > start && !isWs(data_[i - 1])) continue;
        if (!eiAt(data_, i)) continue;
        if (firstCandidate == std::string_view::npos) firstCandidate = i;
        if (plausibleAfterEi(data_, i + 2)) {
            std::size_t dataEnd = i > start ? i - 1 : i;  // the whitespace before EI is not data
            return {start, dataEnd, i + 2, true, true};
        }
    }
    if (firstCandidate != std::string_view::npos) {
        std::size_t dataEnd = firstCandidate > start ? firstCandidate - 1 : firstCandidate;
        return {start, dataEnd, firstCandidate + 2, false, true};
    }
    start = std::min(start, n);
    return {start, n, n, false, false};
}

std::string_view Parser::inlineImageData(std::size_t expectedLength) {
    InlineEnd e{};
    if (src_) {
        // Streamed: the window grows until what decides the end lies inside it (the data of a
        // given length and what follows; a plausible EI and the bytes it is judged by).
        const std::size_t wanted = expectedLength < memory_->limit / 2 ? expectedLength + kEiLookahead + 4 : 0;
        while (!srcEnd_ && data_.size() - pos_ < wanted) grow(pos_);
        for (;;) {
            e = findInlineEnd(expectedLength);
            if (srcEnd_ || (e.sure && e.next + kEiLookahead < data_.size())) break;
            grow(pos_);
        }
    } else {
        e = findInlineEnd(expectedLength);
    }
    if (!e.found) warn("inline image without EI");
    pos_ = e.next;
    if (src_) reportHeld();
    return data_.substr(e.begin, e.end - e.begin);
}

}  // namespace pdf
