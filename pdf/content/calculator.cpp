/*
 * Translates the text of a calculator function into a flat instruction list and runs it on a small
 * typed stack. compile() hands the text to Compiler, whose block() recurses over braces and
 * splices each inner block into its parent behind relative jumps. run() then fills a fresh Machine
 * with the inputs, follows jumps itself and gives the other instructions to Machine::step(). A
 * failed check in either stage returns false up the call chain.
 */
#include "content/calculator.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pdf {
namespace content {
namespace {

// Stored in Instruction::code. Push, JumpIfFalse and Jump have no row in kOperators, since block()
// emits them for numbers, if and ifelse. A new operator needs a value here, a row there and a case
// in step(), which otherwise fails the run.
enum Code : uint8_t {
    Push, JumpIfFalse, Jump,
    Abs, Add, Atan, Ceiling, Cos, Cvi, Cvr, Div, Exp, Floor, Idiv, Ln, Log, Mod, Mul, Neg, Round, Sin,
    Sqrt, Sub, Truncate, And, Bitshift, Eq, False, Ge, Gt, Le, Lt, Ne, Not, Or, True, Xor, Copy, Dup,
    Exch, Index, Pop, Roll,
};

struct Named {
    const char* name;
    Code code;
};
constexpr Named kOperators[] = {
    {"abs", Abs}, {"add", Add}, {"atan", Atan}, {"ceiling", Ceiling}, {"cos", Cos}, {"cvi", Cvi},
    {"cvr", Cvr}, {"div", Div}, {"exp", Exp}, {"floor", Floor}, {"idiv", Idiv}, {"ln", Ln}, {"log", Log},
    {"mod", Mod}, {"mul", Mul}, {"neg", Neg}, {"round", Round}, {"sin", Sin}, {"sqrt", Sqrt}, {"sub", Sub},
    {"truncate", Truncate}, {"and", And}, {"bitshift", Bitshift}, {"eq", Eq}, {"false", False}, {"ge", Ge},
    {"gt", Gt}, {"le", Le}, {"lt", Lt}, {"ne", Ne}, {"not", Not}, {"or", Or}, {"true", True}, {"xor", Xor},
    {"copy", Copy}, {"dup", Dup}, {"exch", Exch}, {"index", Index}, {"pop", Pop}, {"roll", Roll},
};

constexpr double kPi = 3.14159265358979323846;
// Integers the calculator keeps exact; results beyond become reals, as in PostScript.
constexpr double kMaxInt = 2147483647.0;

using Instruction = CalculatorProgram::Instruction;

// One forward pass over the text. `emitted` counts across nested blocks, so `maxOps` bounds the
// whole program and not each block.
struct Compiler {
    const std::string& text;
    std::size_t maxOps;
    std::string& error;
    std::size_t pos = 0;
    std::size_t emitted = 0;

    // Keeps the first message, so text already in `error` on entry stays too.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    void skipSpace() {
        while (pos < text.size()) {
            const char c = text[pos];
            if (c == '%') {
                while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(c)) || c == '\0') {
                ++pos;
            } else {
                break;
            }
        }
    }

    // An empty result means the end of the text: after skipSpace() the next character is a brace
    // or starts a word, so at least one is taken.
    std::string token() {
        skipSpace();
        if (pos >= text.size()) return {};
        if (text[pos] == '{' || text[pos] == '}') return std::string(1, text[pos++]);
        const std::size_t start = pos;
        while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])) && text[pos] != '{' &&
               text[pos] != '}' && text[pos] != '%')
            ++pos;
        return text.substr(start, pos - start);
    }

    // Counts an instruction once, when it is made; splicing a finished block into its parent
    // bypasses this for that reason.
    bool add(std::vector<Instruction>& out, Instruction in) {
        if (++emitted > maxOps) return fail("calculator program too long");
        out.push_back(in);
        return true;
    }

    // After the opening brace: the block's instructions up to its closing brace.
    bool block(std::vector<Instruction>& out, int depth) {
        if (depth > kMaxCalculatorNesting) return fail("calculator blocks nested too deeply");
        std::vector<std::vector<Instruction>> pending;  // blocks waiting for their if / ifelse
        for (;;) {
            const std::string t = token();
            if (t.empty()) return fail("calculator program not closed");
            if (t == "}") return pending.empty() || fail("calculator block without if");
            if (t == "{") {
                pending.emplace_back();
                if (!block(pending.back(), depth + 1)) return false;
                continue;
            }
            if (t == "if") {
                if (pending.size() != 1) return fail("bad if");
                // The jump is a number of instructions to skip, not an index, so a block stays
                // valid when it is copied to another position in its parent.
                if (!add(out, {JumpIfFalse, 0, uint32_t(pending[0].size())})) return false;
                out.insert(out.end(), pending[0].begin(), pending[0].end());
                pending.clear();
                continue;
            }
            if (t == "ifelse") {
                if (pending.size() != 2) return fail("bad ifelse");
                // The extra 1 skips the Jump after the first block. `{1} {2} ifelse` becomes
                // JumpIfFalse 2, Push 1, Jump 1, Push 2: false lands on Push 2, true runs Push 1
                // and jumps over Push 2.
                if (!add(out, {JumpIfFalse, 0, uint32_t(pending[0].size() + 1)})) return false;
                out.insert(out.end(), pending[0].begin(), pending[0].end());
                if (!add(out, {Jump, 0, uint32_t(pending[1].size())})) return false;
                out.insert(out.end(), pending[1].begin(), pending[1].end());
                pending.clear();
                continue;
            }
            if (!pending.empty()) return fail("calculator block without if");
            const char c = t[0];
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
                char* end = nullptr;
                const double v = std::strtod(t.c_str(), &end);
                // strtod has to consume the whole token, so `1.5x` and a lone `-` are errors; a
                // number too large for a double comes back infinite and fails as well.
                if (end != t.c_str() + t.size() || !std::isfinite(v)) return fail("bad number in calculator: " + t);
                // Push has no use for a jump, so that field carries the number's type: 1 for `3`,
                // 0 for `3.0` or `3e2`. step() reads it back.
                Instruction in{Push, v, 0};
                // Integers and reals behave differently (idiv, bitshift, cvi): keep which it was.
                in.jump = t.find_first_of(".eE") == std::string::npos ? 1 : 0;
                if (!add(out, in)) return false;
                continue;
            }
            const Named* op = nullptr;
            for (const Named& n : kOperators)
                if (t == n.name) op = &n;
            if (!op) return fail("unknown calculator operator: " + t.substr(0, 32));
            if (!add(out, {op->code, 0, 0})) return false;
        }
    }
};

enum Type : uint8_t { Real, Int, Bool };
struct Value {
    double v;
    Type type;
};

// The operand stack of one run. A failing operation may already have popped its operands; run()
// gives up at once, so the half-changed stack is not used again.
class Machine {
public:
    bool push(double v, Type t) {
        if (size_ >= kCalculatorStack) return false;
        // 2147483647 1 add therefore leaves the real 2147483648, which idiv would refuse.
        if (t == Int && std::fabs(v) > kMaxInt) t = Real;
        stack_[size_++] = {v, t};
        return true;
    }
    bool pop(Value& out) {
        if (size_ == 0) return false;
        out = stack_[--size_];
        return true;
    }
    // The top of the stack is the second operand: `7 2 sub` gives a = 7 and b = 2, so 5.
    bool pop2(Value& a, Value& b) { return pop(b) && pop(a); }
    bool num(double& out) {
        Value a;
        if (!pop(a) || a.type == Bool) return false;
        out = a.v;
        return true;
    }
    std::size_t size() const { return size_; }
    Value& at(std::size_t fromTop) { return stack_[size_ - 1 - fromTop]; }

    bool step(const Instruction& in);

private:
    Value stack_[kCalculatorStack];
    std::size_t size_ = 0;
};

bool numeric(const Value& a, const Value& b) { return a.type != Bool && b.type != Bool; }
Type arith(const Value& a, const Value& b) { return a.type == Int && b.type == Int ? Int : Real; }
bool isInt(const Value& a) { return a.type == Int; }

// Executes one instruction other than a jump. The && chains stop at the first failure, so operands
// are tested after they were popped and a zero divisor is caught before the division.
bool Machine::step(const Instruction& in) {
    Value a{}, b{};
    double x = 0;
    switch (static_cast<Code>(in.code)) {
    case Push: return push(in.value, in.jump ? Int : Real);
    case True: return push(1, Bool);
    case False: return push(0, Bool);
    case Add: return pop2(a, b) && numeric(a, b) && push(a.v + b.v, arith(a, b));
    case Sub: return pop2(a, b) && numeric(a, b) && push(a.v - b.v, arith(a, b));
    case Mul: return pop2(a, b) && numeric(a, b) && push(a.v * b.v, arith(a, b));
    case Div: return pop2(a, b) && numeric(a, b) && b.v != 0 && push(a.v / b.v, Real);
    case Idiv: return pop2(a, b) && isInt(a) && isInt(b) && b.v != 0 && push(std::trunc(a.v / b.v), Int);
    // fmod takes the sign of the dividend: -5 3 mod is -2, which fits idiv's truncation toward
    // zero.
    case Mod: return pop2(a, b) && isInt(a) && isInt(b) && b.v != 0 && push(std::fmod(a.v, b.v), Int);
    case Neg: return pop(a) && a.type != Bool && push(-a.v, a.type);
    case Abs: return pop(a) && a.type != Bool && push(std::fabs(a.v), a.type);
    case Ceiling: return pop(a) && a.type != Bool && push(std::ceil(a.v), a.type);
    case Floor: return pop(a) && a.type != Bool && push(std::floor(a.v), a.type);
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2, where std::round would give -3.
    case Round: return pop(a) && a.type != Bool && push(std::floor(a.v + 0.5), a.type);
    case Truncate: return pop(a) && a.type != Bool && push(std::trunc(a.v), a.type);
    case Cvi: return num(x) && push(std::trunc(x), Int);
    case Cvr: return num(x) && push(x, Real);
    case Sqrt: return num(x) && x >= 0 && push(std::sqrt(x), Real);
    case Sin: return num(x) && push(std::sin(x * kPi / 180), Real);
    case Cos: return num(x) && push(std::cos(x * kPi / 180), Real);
    case Atan: {
        if (!pop2(a, b) || !numeric(a, b) || (a.v == 0 && b.v == 0)) return false;
        double deg = std::atan2(a.v, b.v) * 180 / kPi;
        // atan2 gives -180 to 180, so negative angles move up by a turn: -1 0 atan is 270, not
        // -90.
        if (deg < 0) deg += 360;
        return push(deg, Real);
    }
    case Exp: {
        if (!pop2(a, b) || !numeric(a, b)) return false;
        const double r = std::pow(a.v, b.v);
        return std::isfinite(r) && push(r, Real);
    }
    case Ln: return num(x) && x > 0 && push(std::log(x), Real);
    case Log: return num(x) && x > 0 && push(std::log10(x), Real);
    case Eq: return pop2(a, b) && push(a.v == b.v, Bool);
    case Ne: return pop2(a, b) && push(a.v != b.v, Bool);
    case Ge: return pop2(a, b) && numeric(a, b) && push(a.v >= b.v, Bool);
    case Gt: return pop2(a, b) && numeric(a, b) && push(a.v > b.v, Bool);
    case Le: return pop2(a, b) && numeric(a, b) && push(a.v <= b.v, Bool);
    case Lt: return pop2(a, b) && numeric(a, b) && push(a.v < b.v, Bool);
    case And:
    case Or:
    case Xor: {
        // Two integers combine bitwise and two booleans logically through the same code, as
        // booleans are held as 0 and 1.
        if (!pop2(a, b) || a.type != b.type || a.type == Real) return false;
        const int64_t l = static_cast<int64_t>(a.v), r = static_cast<int64_t>(b.v);
        const int64_t v = in.code == And ? (l & r) : in.code == Or ? (l | r) : (l ^ r);
        return push(static_cast<double>(v), a.type);
    }
    case Not:
        if (!pop(a) || a.type == Real) return false;
        return a.type == Bool ? push(a.v == 0, Bool) : push(static_cast<double>(~static_cast<int64_t>(a.v)), Int);
    case Bitshift: {
        if (!pop2(a, b) || !isInt(a) || !isInt(b)) return false;
        const int64_t v = static_cast<int64_t>(a.v), s = static_cast<int64_t>(b.v);
        if (s >= 32 || s <= -32) return push(0, Int);
        // Shifting left as uint32_t drops the bits above 32 and takes the sign from bit 31:
        // 2147483647 1 bitshift is 0xFFFFFFFE, read as -2.
        return push(static_cast<double>(s >= 0 ? static_cast<int32_t>(static_cast<uint32_t>(v) << s) : v >> -s), Int);
    }
    case Dup: return size_ > 0 && push(at(0).v, at(0).type);
    case Pop: return pop(a);
    case Exch:
        if (size_ < 2) return false;
        std::swap(at(0), at(1));
        return true;
    case Copy: {
        if (!pop(a) || !isInt(a) || a.v < 0 || a.v > double(size_)) return false;
        const std::size_t n = static_cast<std::size_t>(a.v);
        // Checked up front because the writes below bypass push() and its limit.
        if (size_ + n > kCalculatorStack) return false;
        for (std::size_t i = 0; i < n; ++i) stack_[size_ + i] = stack_[size_ - n + i];
        size_ += n;
        return true;
    }
    case Index: {
        if (!pop(a) || !isInt(a) || a.v < 0 || a.v >= double(size_)) return false;
        const Value v = at(static_cast<std::size_t>(a.v));
        return push(v.v, v.type);
    }
    case Roll: {
        if (!pop2(a, b) || !isInt(a) || !isInt(b) || a.v < 0 || a.v > double(size_)) return false;
        const std::size_t n = static_cast<std::size_t>(a.v);
        if (n == 0) return true;
        // % keeps the sign, so this brings j into 0..n-1: for n = 3, -1 becomes 2. In `1 2 3 3 1
        // roll`, j = 1 moves slot 0 to 1, 1 to 2 and 2 to 0, leaving 3 1 2.
        const int64_t j = ((static_cast<int64_t>(b.v) % int64_t(n)) + int64_t(n)) % int64_t(n);
        Value* base = stack_ + size_ - n;
        Value tmp[kCalculatorStack];
        for (std::size_t i = 0; i < n; ++i) tmp[(i + static_cast<std::size_t>(j)) % n] = base[i];
        std::memcpy(base, tmp, n * sizeof(Value));
        return true;
    }
    case JumpIfFalse:
    case Jump: break;  // run() follows jumps
    }
    return false;
}

}  // namespace

// Drops the old program first and stores the new one on success, so a failed compile leaves no
// instructions. Text after the matching closing brace is not read.
bool CalculatorProgram::compile(const std::string& text, std::size_t maxOps, std::string& error) {
    code_.clear();
    Compiler c{text, maxOps, error};
    if (c.token() != "{") return c.fail("calculator program does not start with {");
    std::vector<Instruction> out;
    if (!c.block(out, 0)) return false;
    code_ = std::move(out);
    return true;
}

bool CalculatorProgram::run(const double* in, int n, double* out, int m) const {
    Machine s;
    // Inputs go in as reals, even whole ones, so a program needs cvi before it can use idiv, mod
    // or bitshift on them.
    for (int i = 0; i < n; ++i)
        if (!s.push(in[i], Real)) return false;
    for (std::size_t pc = 0; pc < code_.size(); ++pc) {
        const Instruction& ins = code_[pc];
        if (ins.code == JumpIfFalse) {
            Value c;
            if (!s.pop(c) || c.type != Bool) return false;
            // The loop's ++pc still follows: a jump of 2 at index 0 continues at index 3.
            if (c.v == 0) pc += ins.jump;
        } else if (ins.code == Jump) {
            pc += ins.jump;
        } else if (!s.step(ins)) {
            return false;
        }
    }
    if (s.size() < static_cast<std::size_t>(m)) return false;
    // With m = 3, out[0] comes from at(2) and out[2] from the top; values further down are
    // ignored. Writing starts after the last check, which leaves `out` untouched on failure.
    for (int j = 0; j < m; ++j) out[j] = s.at(static_cast<std::size_t>(m - 1 - j)).v;
    return true;
}

}  // namespace content
}  // namespace pdf
