// The PostScript calculator of type 4 functions (ISO 32000-1 7.10.5): a program of numbers,
// operators and if/ifelse blocks compiled to a flat list with forward jumps only, so one run
// executes each instruction at most once. The operand stack is bounded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pdf {
namespace content {

// Operand stack depth of a calculator run: the limit ISO 32000-1 Annex C gives for it.
constexpr std::size_t kCalculatorStack = 100;
// Braces inside each other in one program; real programs use two or three.
constexpr int kMaxCalculatorNesting = 64;

class CalculatorProgram {
public:
    // Compiles the text `{ ... }`. False with `error` set on damage, unknown operators (loops
    // are not part of the language) or more than `maxOps` instructions.
    bool compile(const std::string& text, std::size_t maxOps, std::string& error);
    // Runs with `n` inputs on the stack and writes the top `m` values to out (deepest first).
    // False (outputs left as they are) when the program fails: stack under- or overflow,
    // a type error, division by zero.
    bool run(const double* in, int n, double* out, int m) const;

    struct Instruction {
        uint8_t code;
        double value = 0;        // a pushed number
        uint32_t jump = 0;       // target of a jump
    };

private:
    std::vector<Instruction> code_;
};

}  // namespace content
}  // namespace pdf
