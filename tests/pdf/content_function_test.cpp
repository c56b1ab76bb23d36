// Functions of shadings (ISO 32000-1 7.10): each type evaluated at chosen inputs, damaged
// definitions refused with a warning, and hostile ones kept within their limits.
#include <gtest/gtest.h>

#include "content/calculator.h"
#include "content/function.h"
#include "object_file.h"

namespace {

using pdf::content::FunctionPtr;
using pdftest::ObjectFile;
using pdftest::stream;

// Each test builds a small PDF from object strings, parses object 1 as a function and checks
// either its outputs or its refusal. Two table-driven suites carry most cases: one expects a
// usable function and compares what eval writes, the other expects null together with a warning.
// Single tests then cover what those tables cannot express: a function that warns yet still works,
// calculator programs that compile but fail when run, and an array of functions merged into one.
// Warnings gather in the object file during parsing, so they are examined only after the parse
// call.
struct EvalCase {
    const char* name;
    std::vector<std::string> objects;  // the function is object 1
    // The sizes matter as well as the values: in gives the input count passed to the parser, and
    // out gives the output count the function must report.
    std::vector<float> in, out;
};

// One input, three outputs, linear because N is 1. At 0.25 it gives (0.75, 0, 0.25).
const char* const kGradient = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

class FunctionEval : public testing::TestWithParam<EvalCase> {};

TEST_P(FunctionEval, Outputs) {
    const EvalCase& c = GetParam();
    ObjectFile f(c.objects);
    // The caller states how many inputs it will supply, and a definition whose Domain disagrees is
    // refused, as the WrongInputCount row shows.
    FunctionPtr fn = pdf::content::parseFunction(*f.file, ObjectFile::at(1), int(c.in.size()), f.warn());
    // This has to stop the test, since fn is dereferenced next. The first warning is printed as
    // the reason, with a guard because the list may be empty.
    ASSERT_TRUE(fn) << (f.warnings.empty() ? "" : f.warnings[0]);
    ASSERT_EQ(fn->outputs(), int(c.out.size()));
    // eval receives a bare pointer and no length, so the count is asserted first and a row may
    // expect at most 32 outputs.
    float out[32];
    fn->eval(c.in.data(), out);
    for (std::size_t i = 0; i < c.out.size(); ++i) EXPECT_NEAR(out[i], c.out[i], 1e-3) << "output " << i;
}

// Expected values can be worked by hand. SampledInterpolates: 0.25 over three samples falls at
// position 0.5, halfway between 0 and 255, giving 0.5. SampledCorner: the first input varies
// fastest, so (0, 1) reads the third byte, 0x33, and 51/255 is 0.2. StitchingPicksThePart: 0.75 is
// halfway through [0.5, 1], encodes to 0.5, and the second part gives 1 + 2 * 0.5 = 2.
// StitchingEncodesReversed: 0.125 is a quarter of the first part, and Encode [1 0] turns that into
// 0.75.
INSTANTIATE_TEST_SUITE_P(
    Types, FunctionEval,
    testing::Values(
        EvalCase{"ExponentialLinear", {kGradient}, {0.25f}, {0.75f, 0, 0.25f}},
        EvalCase{"ExponentialSquare", {"<< /FunctionType 2 /Domain [0 1] /N 2 >>"}, {0.5f}, {0.25f}},
        EvalCase{"InputClippedToDomain", {kGradient}, {2.0f}, {0, 0, 1}},
        EvalCase{"OutputClippedToRange", {"<< /FunctionType 2 /Domain [0 1] /C1 [4] /N 1 /Range [0 1] >>"}, {0.5f}, {1}},
        EvalCase{"SampledInterpolates",
                 {stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 8",
                         std::string("\x00\xFF\x00", 3))},
                 {0.25f},
                 {0.5f}},
        EvalCase{"SampledBilinear",
                 {stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8",
                         std::string("\x00\xFF\xFF\x00", 4))},
                 {0.5f, 0.25f},
                 {0.5f}},
        EvalCase{"SampledCorner",
                 {stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8",
                         std::string("\x00\xFF\x33\x00", 4))},
                 {0.0f, 1.0f},
                 {0.2f}},
        EvalCase{"SampledDecodeAndFourBits",
                 {stream("/FunctionType 0 /Domain [0 1] /Range [0 10] /Decode [0 10] /Size [2] /BitsPerSample 4",
                         std::string("\x0F", 1))},
                 {0.5f},
                 {5.0f}},
        EvalCase{"StitchingPicksThePart",
                 {"<< /FunctionType 3 /Domain [0 1] /Functions [2 0 R 3 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>",
                  "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>",
                  "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [3] /N 1 >>"},
                 {0.75f},
                 {2.0f}},
        EvalCase{"StitchingEncodesReversed",
                 {"<< /FunctionType 3 /Domain [0 1] /Functions [2 0 R 2 0 R] /Bounds [0.5] /Encode [1 0 0 1] >>",
                  "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"},
                 {0.125f},
                 {0.75f}},
        EvalCase{"CalculatorArithmetic",
                 {stream("/FunctionType 4 /Domain [0 1] /Range [0 10]", "{ 2 mul 1 add }")},
                 {0.5f},
                 {2.0f}},
        EvalCase{"CalculatorIfElse",
                 {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 0.5 gt { 1 } { 0 } ifelse }")},
                 {0.7f},
                 {1.0f}},
        EvalCase{"CalculatorIfSkipped",
                 {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ dup 0.5 gt { pop 1 } if }")},
                 {0.2f},
                 {0.2f}},
        EvalCase{"CalculatorStackOperators",
                 {stream("/FunctionType 4 /Domain [0 1] /Range [0 9 0 9 0 9]", "{ pop 1 2 3 3 1 roll }")},
                 {0.0f},
                 {3, 1, 2}},
        EvalCase{"CalculatorIntegersAndIndex",
                 {stream("/FunctionType 4 /Domain [0 1] /Range [0 9 0 9 0 9]", "{ pop 7 2 idiv 7 2 mod 1 index }")},
                 {0.0f},
                 {3, 1, 3}},
        EvalCase{"CalculatorTwoInputs",
                 {stream("/FunctionType 4 /Domain [0 1 0 1] /Range [-1 1 0 360]", "{ exch sub 1 1 atan }")},
                 {0.25f, 1.0f},
                 {0.75f, 45}},
        EvalCase{"CalculatorRuntimeErrorGivesZeros",
                 {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 0 div }")},
                 {0.5f},
                 {0.0f}}),
    [](const testing::TestParamInfo<EvalCase>& i) { return i.param.name; });

struct BadCase {
    const char* name;
    std::vector<std::string> objects;
    // Input count claimed by the caller; it matches the Domain except where the mismatch itself is
    // under test.
    int inputs;
};

class FunctionRefused : public testing::TestWithParam<BadCase> {};

TEST_P(FunctionRefused, WarnsAndGivesNull) {
    const BadCase& c = GetParam();
    pdf::Limits limits;
    // Lowered so that small definitions can exceed it: the 100 by 100 table needs 10000 samples.
    // Both limits must be set before the object file is built with them.
    limits.maxFunctionSamples = 1000;
    limits.maxCalculatorOps = 200;
    ObjectFile f(c.objects, limits);
    EXPECT_FALSE(pdf::content::parseFunction(*f.file, ObjectFile::at(1), c.inputs, f.warn()));
    EXPECT_FALSE(f.warnings.empty());
}

// Builds n push-and-pop pairs, so 2n operations: manyOps(150) makes 300 against the limit of 200.
// The pairs leave the stack as it was, so the input would remain as the single output and length
// is the only thing wrong.
std::string manyOps(int n) {
    std::string s = "{";
    for (int i = 0; i < n; ++i) s += " 1 pop";
    return s + " }";
}

// Apart from the damage it is named for, a row should be well formed, or it could pass for another
// reason. SampledHugeSize has about 4.6e18 samples: the product overflows 32 bits, and counting it
// in bits at 8 per sample overflows 64, so the limit must hold without trusting a wrapped product.
// The stitching rows that refer to object 1 from within object 1 check that recursion ends.
INSTANTIATE_TEST_SUITE_P(
    Damaged, FunctionRefused,
    testing::Values(
        BadCase{"NoDomain", {"<< /FunctionType 2 /C0 [0] /C1 [1] /N 1 >>"}, 1},
        BadCase{"WrongInputCount", {kGradient}, 2},
        BadCase{"UnknownType", {"<< /FunctionType 5 /Domain [0 1] >>"}, 1},
        BadCase{"ExponentialSizesDiffer", {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1] /N 1 >>"}, 1},
        BadCase{"SampledWithoutRange", {stream("/FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8", "ab")}, 1},
        BadCase{"SampledOddBits",
                {stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 7", "ab")}, 1},
        BadCase{"SampledTableOverLimit",
                {stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [100 100] /BitsPerSample 8", "ab")}, 2},
        BadCase{"SampledHugeSize",
                {stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2147483647 2147483647] "
                        "/BitsPerSample 8", "ab")}, 2},
        BadCase{"StitchingBoundsMissing",
                {"<< /FunctionType 3 /Domain [0 1] /Functions [2 0 R 2 0 R] /Encode [0 1 0 1] >>", kGradient}, 1},
        BadCase{"StitchingItself",
                {"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Bounds [] /Encode [0 1] >>"}, 1},
        // Each level names the next twice: without a bound on parts this is 2^depth parses.
        BadCase{"StitchingFanOut",
                {"<< /FunctionType 3 /Domain [0 1] /Functions [1 0 R 1 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>"}, 1},
        BadCase{"CalculatorLoop",
                {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ { 1 add } loop }")}, 1},
        BadCase{"CalculatorRepeat",
                {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 10 { 1 add } repeat }")}, 1},
        BadCase{"CalculatorNotClosed", {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 add")}, 1},
        BadCase{"CalculatorBlockWithoutIf", {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ { 1 } }")}, 1},
        BadCase{"CalculatorTooLong", {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", manyOps(150))}, 1},
        BadCase{"CalculatorNestedTooDeeply",
                {stream("/FunctionType 4 /Domain [0 1] /Range [0 1]",
                        "{ " + std::string(100, '{') + std::string(100, '}') + " }")}, 1}),
    [](const testing::TestParamInfo<BadCase>& i) { return i.param.name; });

// Size asks for four one-byte samples but the stream holds one. Unlike the refused definitions,
// this one still yields a function, with the missing samples read as 0.
TEST(FunctionLimits, ShortSampleDataWarnsAndReadsZeros) {
    ObjectFile f({stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8",
                         std::string("\xFF", 1))});
    FunctionPtr fn = pdf::content::parseFunction(*f.file, ObjectFile::at(1), 1, f.warn());
    ASSERT_TRUE(fn);
    EXPECT_FALSE(f.warnings.empty());
    // Starting out at -1, which lies outside the Range, shows that eval really wrote the result.
    float in = 0, out = -1;
    fn->eval(&in, &out);
    // Input 0 lands on the only byte present, 0xFF, which decodes to 1.
    EXPECT_NEAR(out, 1, 1e-6);
    in = 1;
    // Input 1 lands on the fourth sample, beyond the data.
    fn->eval(&in, &out);
    EXPECT_NEAR(out, 0, 1e-6);
}

// Runs the calculator directly, because eval turns a runtime error into zeros and would hide the
// failure. In the first program the input and ten pushed ones make 11 values, and the copies would
// raise that to 21, 41, 81 and then 161.
TEST(FunctionLimits, CalculatorStackIsBounded) {
    // Each case compiles but fails when run: the stack limit, not memory, stops it.
    const char* programs[] = {
        "{ 1 1 1 1 1 1 1 1 1 1 10 copy 20 copy 40 copy 80 copy }",  // doubling past the limit
        "{ 99 copy }",                                              // copying more than is there
        "{ pop pop }",                                              // underflow
        "{ 1 1000000 index }",
        "{ true add }",                                             // type error
    };
    for (const char* p : programs) {
        pdf::content::CalculatorProgram program;
        std::string error;
        // Compilation must succeed first, so that the false expected from run comes from execution
        // and not from a rejected program.
        ASSERT_TRUE(program.compile(p, 1000, error)) << p << ": " << error;
        double in = 0.5, out = 7;
        // One input is on the stack at the start, which is why a program needs two pops to
        // underflow.
        EXPECT_FALSE(program.run(&in, 1, &out, 1)) << p;
    }
}

// The list's outputs are joined in array order and all parts receive the same input. At 0.25 the
// first part rises from the default 0 to 1 and gives 0.25, while the second falls from 1 to 0 and
// gives 0.75.
TEST(FunctionList, ArrayOfOneOutputFunctionsIsOneFunction) {
    ObjectFile f({"[2 0 R 3 0 R]", "<< /FunctionType 2 /Domain [0 1] /N 1 >>",
                  "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"});
    FunctionPtr fn = pdf::content::parseFunctionList(*f.file, ObjectFile::at(1), 1, f.warn());
    ASSERT_TRUE(fn);
    // Asserted before eval because the buffer below holds exactly two values.
    ASSERT_EQ(fn->outputs(), 2);
    float in = 0.25f, out[2];
    fn->eval(&in, out);
    EXPECT_NEAR(out[0], 0.25f, 1e-6);
    EXPECT_NEAR(out[1], 0.75f, 1e-6);
}

}  // namespace
