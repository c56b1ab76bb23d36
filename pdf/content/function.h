// PDF functions (ISO 32000-1 7.10): sampled (type 0), exponential (2), stitching (3) and
// PostScript calculator (4). Parsed once into immutable objects that shadings evaluate per pixel.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/limits.h"
#include "core/object.h"

namespace pdf {
namespace content {

using Warn = std::function<void(const std::string&)>;

// Inputs and outputs one function may have: shadings use at most 2 inputs and 32 colorants.
constexpr int kMaxFunctionInputs = 8;
constexpr int kMaxFunctionOutputs = 32;

class Function {
public:
    virtual ~Function() = default;
    int inputs() const { return static_cast<int>(domain_.size() / 2); }
    int outputs() const { return outputs_; }
    // Reads inputs() values from `in` (clipped to the Domain) and writes outputs() values to `out`
    // (clipped to the Range when there is one). Never fails: a calculator error gives zeros.
    void eval(const float* in, float* out) const;

protected:
    virtual void compute(const double* in, double* out) const = 0;
    std::vector<double> domain_, range_;  // pairs of bounds
    int outputs_ = 0;
    friend struct FunctionParser;
};

using FunctionPtr = std::shared_ptr<const Function>;

// Parses a function dictionary or stream. Null, with a warning, when it is damaged or over the
// limits. `inputs` is the number of inputs the caller will give (checked against the Domain).
FunctionPtr parseFunction(PdfFile& file, const Object& obj, int inputs, const Warn& warn);

// A shading's /Function: one function with n outputs, or an array of n one-output functions
// (combined into one). Null when absent or damaged.
FunctionPtr parseFunctionList(PdfFile& file, const Object& obj, int inputs, const Warn& warn);

}  // namespace content
}  // namespace pdf
