// CMap text: a PostScript-like program of which only the mapping sections matter. A small lexer
// of its own keeps this usable on any bytes, with no dependence on the object parser.
#include <cstdlib>
#include <unordered_set>

#include "font/cmap.h"

namespace pdf {

namespace {

// Entries one CMap may define: a large CJK ToUnicode has ~60k, the largest predefined CMap ~20k
// ranges. Each costs a tree node while building, which a 32-bit process must keep bounded.
constexpr std::size_t kMaxEntries = 1u << 18;
// A bfrange with a multi-character destination becomes one entry per code; beyond this it is damage.
constexpr uint32_t kMaxExpandedRange = 1u << 16;
// Length of a literal or hex string token we keep (destinations are a few code units).
constexpr std::size_t kMaxTokenBytes = 256;
// Code points all multi-character destinations of one CMap may hold together (ligatures and
// decompositions take a few each); bounds memory against a CMap of long destinations.
constexpr std::size_t kMaxStringChars = 1u << 20;

// Other stands for punctuation that carries no mapping data, such as dictionary brackets and
// braces. Array brackets have their own kinds because bfrange destinations may be arrays.
enum class Tok { End, Hex, Str, Name, Num, Word, ArrOpen, ArrClose, Other };

// A default token is End, which next() returns as it is when the text runs out.
struct Token {
    Tok kind = Tok::End;
    std::string text;   // decoded bytes for Hex/Str, name without '/', keyword, number text
};

// Cuts the text into tokens on demand. Each call to next() either consumes at least one character
// or returns End, so loops that read until End finish on any input.
class Lexer {
public:
    explicit Lexer(const std::string& s) : s_(s) {}

    Token next() {
        Token t;
        skipSpace();
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        if (c == '<') {
            // A double bracket opens a dictionary and must not be read as a hex string. The
            // closing pair comes out as two single Other tokens.
            if (i_ + 1 < s_.size() && s_[i_ + 1] == '<') { i_ += 2; t.kind = Tok::Other; return t; }
            ++i_;
            t.kind = Tok::Hex;
            std::string digits;
            // Characters that are not hex digits are skipped, and a string without its closing
            // bracket runs to the end of the text. Digits past the limit are dropped, but reading
            // goes on to the bracket so the next token starts in the right place.
            while (i_ < s_.size() && s_[i_] != '>') {
                char d = s_[i_++];
                if (hexDigit(d) >= 0 && digits.size() < 2 * kMaxTokenBytes) digits.push_back(d);
            }
            if (i_ < s_.size()) ++i_;
            // An odd number of digits: producers drop a leading zero, so pad on the left.
            if (digits.size() % 2) digits.insert(digits.begin(), '0');
            for (std::size_t k = 0; k + 1 < digits.size(); k += 2)
                t.text.push_back(static_cast<char>(hexDigit(digits[k]) * 16 + hexDigit(digits[k + 1])));
            return t;
        }
        if (c == '(') {
            t.kind = Tok::Str;
            ++i_;
            // Unescaped parentheses may nest, and only the one that brings depth to 0 ends the
            // string: (a(b)c) yields a(b)c.
            int depth = 1;
            while (i_ < s_.size()) {
                char d = s_[i_++];
                if (d == '\\' && i_ < s_.size()) {
                    char e = s_[i_++];
                    if (e >= '0' && e <= '7') {
                        int v = e - '0';
                        // An octal escape has up to three digits, the first of which is already in
                        // v: \101 gives 1, then 8, then 65, the letter A.
                        for (int k = 0; k < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k) v = v * 8 + (s_[i_++] - '0');
                        d = static_cast<char>(v);
                    } else if (e == 'n') d = '\n';
                    else if (e == 'r') d = '\r';
                    else if (e == 't') d = '\t';
                    else if (e == 'b') d = '\b';
                    else if (e == 'f') d = '\f';
                    else d = e;
                } else if (d == '(') ++depth;
                else if (d == ')' && --depth == 0) break;
                // Bytes over the limit are dropped while scanning continues, so the rest of a long
                // string is not taken for tokens.
                if (t.text.size() < kMaxTokenBytes) t.text.push_back(d);
            }
            return t;
        }
        if (c == '[') { ++i_; t.kind = Tok::ArrOpen; return t; }
        if (c == ']') { ++i_; t.kind = Tok::ArrClose; return t; }
        // None of these is a regular character, so without this step the word loop below would
        // consume nothing and the lexer would stand still.
        if (c == '>' || c == '{' || c == '}' || c == ')') { ++i_; t.kind = Tok::Other; return t; }
        if (c == '/') {
            ++i_;
            t.kind = Tok::Name;
            while (i_ < s_.size() && regular(s_[i_])) {
                if (t.text.size() < kMaxTokenBytes) t.text.push_back(s_[i_]);
                ++i_;
            }
            return t;
        }
        while (i_ < s_.size() && regular(s_[i_])) {
            if (t.text.size() < kMaxTokenBytes) t.text.push_back(s_[i_]);
            ++i_;
        }
        // Whatever is left is a run of regular characters, either a number or a keyword. The run
        // is not empty, because all the delimiters were dealt with above.
        t.kind = isNumber(t.text) ? Tok::Num : Tok::Word;
        return t;
    }

private:
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // White space and delimiters end a name or word, so /WMode/X is two names and a comment may
    // directly follow a keyword.
    static bool regular(char c) {
        switch (c) {
        case ' ': case '\t': case '\r': case '\n': case '\f': case '\0':
        case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
            return false;
        default:
            return true;
        }
    }
    // Takes an optional sign, digits and dots, with at least one digit. A lone "-" and "1e5"
    // therefore become words.
    static bool isNumber(const std::string& s) {
        if (s.empty()) return false;
        std::size_t k = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        bool digit = false;
        for (; k < s.size(); ++k) {
            if (s[k] >= '0' && s[k] <= '9') digit = true;
            else if (s[k] != '.') return false;
        }
        return digit;
    }
    // A comment runs from the percent sign to the end of its line and counts as white space, so
    // keywords inside comments are not acted on.
    void skipSpace() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '%') {
                while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r') ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0') {
                ++i_;
            } else {
                return;
            }
        }
    }

    // A reference, not a copy: the text must outlive the lexer.
    const std::string& s_;
    std::size_t i_ = 0;
};

// Source codes are big-endian byte strings of 1..4 bytes.
bool codeOf(const Token& t, uint32_t& code, int& len) {
    // An empty string is no code, so len is between 1 and 4 on success.
    if ((t.kind != Tok::Hex && t.kind != Tok::Str) || t.text.empty()) return false;
    std::size_t n = t.text.size();
    std::size_t start = n > 4 ? n - 4 : 0;   // longer codes: keep the low four bytes
    code = 0;
    // <8140> gives code 0x8140 with len 2. <41> and <0041> give the same code but different
    // lengths, which matters for CID lookups.
    for (std::size_t k = start; k < n; ++k) code = (code << 8) | static_cast<unsigned char>(t.text[k]);
    len = static_cast<int>(n - start);
    return true;
}

// A one-byte destination such as <41> also works, because utf16beToUtf32 keeps a single last byte
// as a character, here U+0041.
std::u32string destOf(const Token& t) {
    const auto* p = reinterpret_cast<const unsigned char*>(t.text.data());
    return utf16beToUtf32(p, t.text.size());
}

// Drives the lexer over the whole text and writes what it finds into cm_. run() reacts to
// keywords; the section methods then pull tokens from the same lexer up to their end keyword, so
// control returns to run() just behind the section.
class Parser {
public:
    Parser(const std::string& text, const CMapParseOptions& opts, CMap& cm) : lex_(text), opts_(opts), cm_(cm) {}

    void run() {
        // def and usecmap follow their operands, so the latest tokens are kept for them to look
        // back at. Four are enough, as def needs two and usecmap one.
        std::vector<Token> recent;  // the last few operands before a keyword
        std::string lastName;
        for (;;) {
            Token t = lex_.next();
            if (t.kind == Tok::End) break;
            if (t.kind == Tok::Word) {
                const std::string& w = t.text;
                if (w == "begincodespacerange") codespace();
                else if (w == "begincidrange") cidRange("endcidrange", false);
                else if (w == "beginnotdefrange") cidRange("endnotdefrange", true);
                else if (w == "begincidchar") cidChar();
                else if (w == "beginbfchar") bfChar();
                else if (w == "beginbfrange") bfRange();
                else if (w == "usecmap") useCMap(recent);
                else if (w == "def") def(recent);
                else if (w == "endcmap") break;
                // Operands belong to one keyword only; leftovers would be taken for those of the
                // next.
                recent.clear();
                if (full()) break;
                continue;
            }
            // Skipping punctuation here keeps it out of recent, so a dictionary key stays directly
            // before its value.
            if (t.kind == Tok::Other) continue;
            // CIDSystemInfo is a dictionary (<< /Registry (...) /Ordering (...) ... >>) or a dict built with def.
            if (!recent.empty() && recent.back().kind == Tok::Name) systemInfo(recent.back().text, t);
            // systemInfo above still reads t, so the move has to come after it.
            recent.push_back(std::move(t));
            if (recent.size() > 4) recent.erase(recent.begin());
        }
        if (full()) warn("CMap: too many entries, rest ignored");
    }

private:
    // Counts entries as the map does, one for each range, character or string added; codespace
    // ranges are not counted. The section loops test this before each read, so a single huge
    // section stops too.
    bool full() const { return cm_.entryCount() >= kMaxEntries; }

    // Only destinations of two or more code points use up the character budget; single ones are
    // bounded by the entry limit. The warning is given once, and a destination that would exceed
    // the budget is dropped whole.
    void addString(uint32_t code, std::u32string dst) {
        if (dst.size() > 1) {
            if (stringChars_ + dst.size() > kMaxStringChars) {
                if (!stringsFull_) warn("CMap: too much multi-character text, rest ignored");
                stringsFull_ = true;
                return;
            }
            stringChars_ += dst.size();
        }
        cm_.addUnicodeString(code, std::move(dst));
    }
    void warn(const std::string& m) { if (opts_.warn) opts_.warn(m); }

    // Reads tokens until `end`; returns false at the end of input.
    bool nextUntil(Token& t, const char* end) {
        // False means either the end keyword or the end of the text. If it comes in the middle of
        // a pair or triple, the caller drops the incomplete item.
        t = lex_.next();
        if (t.kind == Tok::End) return false;
        if (t.kind == Tok::Word && t.text == end) return false;
        return true;
    }

    void codespace() {
        Token a, b;
        while (nextUntil(a, "endcodespacerange") && nextUntil(b, "endcodespacerange")) {
            uint32_t lo, hi;
            int l1, l2;
            // Both bounds must have the same number of bytes, because matching compares them byte
            // by byte.
            if (codeOf(a, lo, l1) && codeOf(b, hi, l2) && l1 == l2) cm_.addCodespace(l1, lo, hi);
            else warn("CMap: bad codespace range");
        }
    }

    void cidRange(const char* end, bool notdef) {
        Token a, b, c;
        while (!full() && nextUntil(a, end) && nextUntil(b, end) && nextUntil(c, end)) {
            uint32_t lo, hi;
            int l1, l2;
            // All three tokens are already read, so skipping a bad triple leaves the next one
            // aligned.
            if (!codeOf(a, lo, l1) || !codeOf(b, hi, l2) || c.kind != Tok::Num || hi < lo) {
                warn("CMap: bad CID range");
                continue;
            }
            // Parsed as 64 bits so that the range check sees the real value before it is narrowed
            // to 32 bits.
            long long cid = std::atoll(c.text.c_str());
            if (cid < 0 || cid > 0xFFFFFFFFLL) continue;
            if (notdef) cm_.addNotdefRange(l1, lo, hi, static_cast<uint32_t>(cid));
            else cm_.addCidRange(l1, lo, hi, static_cast<uint32_t>(cid));
        }
    }

    void cidChar() {
        Token a, c;
        while (!full() && nextUntil(a, "endcidchar") && nextUntil(c, "endcidchar")) {
            uint32_t code;
            int len;
            if (!codeOf(a, code, len) || c.kind != Tok::Num) { warn("CMap: bad CID char"); continue; }
            long long cid = std::atoll(c.text.c_str());
            // A single character is stored as a range of one code.
            if (cid >= 0 && cid <= 0xFFFFFFFFLL) cm_.addCidRange(len, code, code, static_cast<uint32_t>(cid));
        }
    }

    void bfChar() {
        Token a, b;
        while (!full() && nextUntil(a, "endbfchar") && nextUntil(b, "endbfchar")) {
            // len is filled but not used, since Unicode tables are keyed by the code value alone.
            uint32_t code;
            int len;
            if (!codeOf(a, code, len)) { warn("CMap: bad bfchar"); continue; }
            if (b.kind == Tok::Name) {  // a glyph name destination: rare, and a name is not text
                continue;
            }
            if (b.kind != Tok::Hex && b.kind != Tok::Str) { warn("CMap: bad bfchar"); continue; }
            std::u32string dst = destOf(b);
            // An empty destination <> adds nothing and leaves an earlier mapping in place.
            if (!dst.empty()) addString(code, std::move(dst));
        }
    }

    // Handles both forms of a destination: an array with one string per code, or a single string
    // whose last character steps with the code. A single code point stays one range entry, while
    // longer text is expanded into one entry per code.
    void bfRange() {
        Token a, b, c;
        while (!full() && nextUntil(a, "endbfrange") && nextUntil(b, "endbfrange") && nextUntil(c, "endbfrange")) {
            uint32_t lo = 0, hi = 0;
            int l1 = 0, l2 = 0;
            bool okCodes = codeOf(a, lo, l1) && codeOf(b, hi, l2) && hi >= lo;
            if (c.kind == Tok::ArrOpen) {
                // 64 bits wide, so counting past 0xFFFFFFFF does not wrap back to low codes.
                uint64_t code = lo;
                Token d;
                // Elements are read even when the codes are bad, to get past the closing bracket.
                // <01> <03> [<0041> <0042>] maps 1 to A and 2 to B and leaves 3 unmapped; elements
                // beyond hi are ignored.
                while (nextUntil(d, "endbfrange") && d.kind != Tok::ArrClose) {
                    if (okCodes && code <= hi && (d.kind == Tok::Hex || d.kind == Tok::Str)) {
                        std::u32string dst = destOf(d);
                        if (!dst.empty()) addString(static_cast<uint32_t>(code), std::move(dst));
                    }
                    // An empty or unusable element still uses up its code, so those after it keep
                    // their places.
                    ++code;
                    if (full()) return;
                }
                if (!okCodes) warn("CMap: bad bfrange");
                continue;
            }
            if (!okCodes || (c.kind != Tok::Hex && c.kind != Tok::Str)) { warn("CMap: bad bfrange"); continue; }
            std::u32string dst = destOf(c);
            if (dst.empty()) continue;
            if (dst.size() == 1) {
                // The destination steps with the code; ranges that run over a byte boundary are
                // followed numerically, as producers mean them.
                cm_.addUnicodeRange(lo, hi, dst[0]);
                continue;
            }
            // An overlong range is shortened, not rejected: the first 65536 codes are still
            // mapped.
            if (hi - lo >= kMaxExpandedRange) { warn("CMap: bfrange too long"); hi = lo + kMaxExpandedRange - 1; }
            // <05> <07> <00660069> gives "fi" for 5, "fj" for 6 and "fk" for 7. The 64-bit counter
            // lets the loop end when hi is 0xFFFFFFFF.
            for (uint64_t code = lo; code <= hi; ++code) {
                std::u32string s = dst;
                s.back() += static_cast<char32_t>(code - lo);
                addString(static_cast<uint32_t>(code), std::move(s));
                // After an early return for too much text, run() sees the rest of the section as
                // plain operands and drops them at the next keyword.
                if (full() || stringsFull_) return;
            }
        }
    }

    // The name stands before the keyword, as in /Name usecmap. Without a resolver the request is
    // ignored silently, while a name that cannot be resolved gives a warning; in both cases
    // parsing continues without a parent.
    void useCMap(const std::vector<Token>& recent) {
        if (recent.empty() || recent.back().kind != Tok::Name) return;
        const std::string& name = recent.back().text;
        if (!opts_.useCMap) return;
        auto parent = opts_.useCMap(name);
        if (parent) cm_.setParent(std::move(parent));
        else warn("CMap: usecmap " + name + " not found");
    }

    // Expects the key and then the value as the last two operands, as in /WMode 1 def. Other keys
    // are ignored.
    void def(const std::vector<Token>& recent) {
        if (recent.size() < 2) return;
        const Token& k = recent[recent.size() - 2];
        const Token& v = recent.back();
        if (k.kind != Tok::Name) return;
        if (k.text == "WMode" && v.kind == Tok::Num) cm_.setWMode(std::atoi(v.text.c_str()));
        else if (k.text == "CMapName" && v.kind == Tok::Name) cm_.setName(v.text);
    }

    // Called for each operand that follows a name, which covers dictionary entries and def pairs
    // alike. The type check matters, because a name may also be followed by an unrelated token.
    void systemInfo(const std::string& key, const Token& v) {
        if (key == "Registry" && v.kind == Tok::Str) registry_ = v.text;
        else if (key == "Ordering" && v.kind == Tok::Str) ordering_ = v.text;
        else if (key == "Supplement" && v.kind == Tok::Num) supplement_ = std::atoi(v.text.c_str());
        else return;
        // The parts arrive one at a time but the map takes all three together, so those seen so
        // far are kept here and passed on again.
        cm_.setSystemInfo(registry_, ordering_, supplement_);
    }

    Lexer lex_;
    // References to the caller's objects, so a Parser must not outlive the parseCMap call that
    // creates it.
    const CMapParseOptions& opts_;
    CMap& cm_;
    std::string registry_, ordering_;
    int supplement_ = 0;
    std::size_t stringChars_ = 0;
    bool stringsFull_ = false;
};

}  // namespace

// The result is not null even for empty or damaged text; it then holds whatever could be read.
// freeze() comes last because it ends the building of the range tables.
std::shared_ptr<CMap> parseCMap(const std::string& text, const CMapParseOptions& opts) {
    auto cm = std::make_shared<CMap>();
    Parser(text, opts, *cm).run();
    cm->freeze();
    return cm;
}

}  // namespace pdf
