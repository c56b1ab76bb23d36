/*
 * Turns function dictionaries and streams into evaluators and runs them. A FunctionParser checks
 * /Domain and /Range, builds the subclass for the type and only then moves the bounds in; a
 * stitching function parses its parts through the same parser, so the part count carries over.
 * Evaluation goes through eval(), which clips the inputs, calls the subclass's compute() and clips
 * the outputs. Composite functions call eval() on their parts, so a part also applies its own
 * bounds. A failure at any depth gives null for the whole.
 */
#include "content/function.h"

#include <algorithm>
#include <cmath>

#include "content/bit_reader.h"
#include "content/calculator.h"

namespace pdf {
namespace content {
namespace {

// Function objects one top-level parse may build: stitching functions that share their parts
// by reference would otherwise multiply at every level of nesting.
constexpr int kMaxFunctionParts = 1024;

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Does not clip: x outside x0..x1 extrapolates, and y0 may exceed y1. An empty interval gives y0
// instead of dividing by zero.
double interpolate(double x, double x0, double x1, double y0, double y1) {
    return x1 == x0 ? y0 : y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

}  // namespace

// compute() may rely on finite inputs inside the Domain, since NaN and infinities are replaced by
// the lower bound before clipping: with Domain [0 1], both NaN and +infinity become 0.
void Function::eval(const float* in, float* out) const {
    double x[kMaxFunctionInputs], y[kMaxFunctionOutputs];
    const int m = inputs();
    for (int i = 0; i < m; ++i) {
        const double v = finiteOr(in[i], domain_[2 * i]);
        x[i] = std::clamp(v, domain_[2 * i], domain_[2 * i + 1]);
    }
    // Sampled::compute() adds to its output, so the array has to start at zero.
    std::fill(y, y + outputs_, 0.0);
    compute(x, y);
    for (int j = 0; j < outputs_; ++j) {
        // NaN has to go before the clamp, which would let it through; with Range [0.5 1] it
        // becomes 0 and then 0.5.
        double v = finiteOr(y[j], 0);
        if (!range_.empty()) v = std::clamp(v, range_[2 * j], range_[2 * j + 1]);
        out[j] = static_cast<float>(v);
    }
}

namespace {

// Type 0: a grid of samples, with the first input varying fastest. One input with Size 4, Domain
// [0 1] and Encode [0 3] puts x = 0.5 at e = 1.5, which averages samples 1 and 2.
class Sampled : public Function {
public:
    std::vector<int> size;
    std::vector<double> encode, samples;  // samples: decoded values, output fastest

    void compute(const double* in, double* out) const override {
        const int m = inputs();
        int lo[kMaxFunctionInputs];
        double frac[kMaxFunctionInputs];
        for (int i = 0; i < m; ++i) {
            double e = interpolate(in[i], domain_[2 * i], domain_[2 * i + 1], encode[2 * i], encode[2 * i + 1]);
            e = std::clamp(e, 0.0, double(size[i] - 1));
            lo[i] = std::min(static_cast<int>(e), size[i] - 1);
            // On the last sample there is no upper neighbour, so the fraction is 0 and the corner
            // loop stays inside the table.
            frac[i] = lo[i] + 1 < size[i] ? e - lo[i] : 0;
        }
        // Multilinear interpolation over the 2^m corners of the sample cell.
        for (unsigned corner = 0; corner < (1u << m); ++corner) {
            double weight = 1;
            std::size_t index = 0, stride = 1;
            for (int i = 0; i < m; ++i) {
                const bool up = corner & (1u << i);
                weight *= up ? frac[i] : 1 - frac[i];
                index += static_cast<std::size_t>(lo[i] + (up && frac[i] > 0 ? 1 : 0)) * stride;
                // Strides follow Size: in a 4 by 3 table the point (2, 1) is index 2 + 1 * 4 = 6.
                stride *= static_cast<std::size_t>(size[i]);
            }
            if (weight == 0) continue;
            for (int j = 0; j < outputs_; ++j) out[j] += weight * samples[index * outputs_ + j];
        }
    }
};

// Type 2: C0 + x^N * (C1 - C0) for each output. With C0 0, C1 1 and N 2, x = 0.5 gives 0.25.
class Exponential : public Function {
public:
    std::vector<double> c0, c1;
    double n = 1;

    void compute(const double* in, double* out) const override {
        const double x = in[0];
        double p = std::pow(x, n);
        if (!std::isfinite(p)) p = 0;  // 0 to a negative power, or a negative base to a fraction
        for (int j = 0; j < outputs_; ++j) out[j] = c0[j] + p * (c1[j] - c0[j]);
    }
};

// Type 3: picks one part by the input's interval and maps that interval onto the part's /Encode
// pair. With Domain [0 1], Bounds [0.5] and Encode [0 1 0 1], x = 0.25 gives part 0 the input 0.5,
// and x = 0.5 gives part 1 the input 0.
class Stitching : public Function {
public:
    std::vector<FunctionPtr> parts;
    std::vector<double> bounds, encode;

    void compute(const double* in, double* out) const override {
        const double x = in[0];
        // A bound belongs to the interval on its right, and the part between two equal bounds is
        // never chosen.
        std::size_t k = 0;
        while (k < bounds.size() && x >= bounds[k]) ++k;
        const double lo = k == 0 ? domain_[0] : bounds[k - 1];
        const double hi = k == bounds.size() ? domain_[1] : bounds[k];
        const float e = static_cast<float>(interpolate(x, lo, hi, encode[2 * k], encode[2 * k + 1]));
        float y[kMaxFunctionOutputs];
        parts[k]->eval(&e, y);
        for (int j = 0; j < outputs_; ++j) out[j] = y[j];
    }
};

class PostScript : public Function {
public:
    CalculatorProgram program;

    void compute(const double* in, double* out) const override { program.run(in, inputs(), out, outputs_); }
};

// Several one-output functions side by side, as a shading's /Function array.
class Combined : public Function {
public:
    std::vector<FunctionPtr> parts;

    void compute(const double* in, double* out) const override {
        float x[kMaxFunctionInputs];
        for (int i = 0; i < inputs(); ++i) x[i] = static_cast<float>(in[i]);
        for (int j = 0; j < outputs_; ++j) {
            float y[kMaxFunctionOutputs];
            parts[j]->eval(x, y);
            out[j] = y[0];
        }
    }
};

}  // namespace

struct FunctionParser {
    PdfFile& file;
    const Warn& warn;
    // Counts parse() calls and is never lowered, so a part reached by two references counts twice.
    int parts = 0;

    // Follows references for the array and for its elements. On failure `out` may hold the leading
    // numbers, so callers must drop it.
    bool numbers(const Object& o, std::vector<double>& out) {
        Object a = file.resolve(o);
        out.clear();
        if (!a.isArray()) return false;
        for (const Object& e : a.array()) {
            Object v = file.resolve(e);
            if (!v.isNumber() || !std::isfinite(v.number())) return false;
            out.push_back(v.number());
        }
        return true;
    }

    // Pairs of bounds, each low <= high.
    bool bounds(const Object& o, std::vector<double>& out) {
        if (!numbers(o, out) || out.empty() || out.size() % 2) return false;
        for (std::size_t i = 0; i < out.size(); i += 2)
            if (out[i] > out[i + 1]) return false;
        return true;
    }

    // Returns nullptr_t so that it converts to both FunctionPtr and the shared_ptr<Function> of
    // the builders.
    std::nullptr_t fail(const std::string& why) {
        warn("function: " + why);
        return nullptr;
    }

    FunctionPtr parse(const Object& in, int inputs, int depth) {
        // The depth check also ends a stitching function that contains itself through a reference.
        if (depth > file.limits().maxFunctionDepth) return fail("nested too deeply");
        if (++parts > kMaxFunctionParts) return fail("too many parts");
        Object obj = file.resolve(in);
        if (!obj.isDict() && !obj.isStream()) return fail("not a dictionary");
        const Dict& d = obj.dict();
        std::vector<double> domain, range;
        if (!bounds(d.get("Domain"), domain)) return fail("bad /Domain");
        if (static_cast<int>(domain.size() / 2) != inputs) return fail("takes the wrong number of inputs");
        if (!d.get("Range").isNull() && !bounds(d.get("Range"), range)) return fail("bad /Range");
        if (range.size() / 2 > static_cast<std::size_t>(kMaxFunctionOutputs)) return fail("too many outputs");
        std::shared_ptr<Function> f;
        switch (file.get(d, "FunctionType").integer()) {
        case 0: f = sampled(obj, inputs, range); break;
        case 2: f = exponential(d, inputs); break;
        case 3: f = stitching(d, inputs, domain, depth); break;
        case 4: f = postScript(obj, range); break;
        default: return fail("unknown /FunctionType");
        }
        if (!f) return nullptr;
        // The builders read domain and range by reference, so the moves come after the switch.
        f->domain_ = std::move(domain);
        f->range_ = std::move(range);
        if (!f->range_.empty()) f->outputs_ = static_cast<int>(f->range_.size() / 2);
        if (f->outputs_ < 1 || f->outputs_ > kMaxFunctionOutputs) return fail("bad number of outputs");
        return f;
    }

    std::shared_ptr<Function> sampled(const Object& obj, int m, const std::vector<double>& range) {
        if (!obj.isStream()) return fail("sampled function is not a stream");
        if (range.empty()) return fail("sampled function without /Range");
        const Dict& d = obj.dict();
        auto f = std::make_shared<Sampled>();
        const int n = static_cast<int>(range.size() / 2);
        std::vector<double> size;
        if (!numbers(d.get("Size"), size) || static_cast<int>(size.size()) != m) return fail("bad /Size");
        uint64_t count = static_cast<uint64_t>(n);
        for (double s : size) {
            if (s < 1 || s > double(file.limits().maxFunctionSamples)) return fail("bad /Size");
            f->size.push_back(static_cast<int>(s));
            count *= static_cast<uint64_t>(s);
            // count starts at the number of outputs, so 16 x 16 points with 3 outputs come to 768.
            // Testing after each factor refuses a large table before the samples are allocated.
            if (count > file.limits().maxFunctionSamples) return fail("sample table over the limit");
        }
        const int64_t bps = file.get(d, "BitsPerSample").integer();
        if (bps != 1 && bps != 2 && bps != 4 && bps != 8 && bps != 12 && bps != 16 && bps != 24 && bps != 32)
            return fail("bad /BitsPerSample");
        if (d.get("Encode").isNull()) {
            for (int s : f->size) f->encode.insert(f->encode.end(), {0.0, double(s - 1)});
        } else if (!numbers(d.get("Encode"), f->encode) || f->encode.size() != size.size() * 2) {
            return fail("bad /Encode");
        }
        // /Decode replaces /Range as the mapping target; its pairs may run downwards, as numbers()
        // does not order them.
        std::vector<double> decode = range;
        if (!d.get("Decode").isNull() && (!numbers(d.get("Decode"), decode) || decode.size() != range.size()))
            return fail("bad /Decode");
        const std::string data = file.decode(obj);
        BitReader bits(data);
        const double top = maxBitValue(static_cast<int>(bps));
        f->samples.resize(static_cast<std::size_t>(count));
        bool shortData = false;
        for (std::size_t i = 0; i < f->samples.size(); ++i) {
            uint32_t v = 0;
            // The first failed read ends reading for good; the remaining entries take raw 0, which
            // maps to the first /Decode value of their pair: with [-1 1] they become -1.
            if (!shortData && !bits.read(static_cast<int>(bps), v)) shortData = true;
            const int j = static_cast<int>(i % static_cast<std::size_t>(n));
            f->samples[i] = interpolate(shortData ? 0 : v, 0, top, decode[2 * j], decode[2 * j + 1]);
        }
        if (shortData) warn("function: sample data too short; the rest taken as 0");
        f->outputs_ = n;
        return f;
    }

    std::shared_ptr<Function> exponential(const Dict& d, int m) {
        if (m != 1) return fail("exponential function takes one input");
        auto f = std::make_shared<Exponential>();
        // Defaults for an absent /C0 or /C1; if only one of them is present, it must have a single
        // entry to match the other.
        f->c0 = {0};
        f->c1 = {1};
        if (!d.get("C0").isNull() && !numbers(d.get("C0"), f->c0)) return fail("bad /C0");
        if (!d.get("C1").isNull() && !numbers(d.get("C1"), f->c1)) return fail("bad /C1");
        if (f->c0.size() != f->c1.size() || f->c0.empty() || f->c0.size() > std::size_t(kMaxFunctionOutputs))
            return fail("/C0 and /C1 differ in size");
        Object n = file.get(d, "N");
        if (!n.isNumber() || !std::isfinite(n.number())) return fail("bad /N");
        f->n = n.number();
        f->outputs_ = static_cast<int>(f->c0.size());
        return f;
    }

    std::shared_ptr<Function> stitching(const Dict& d, int m, const std::vector<double>& domain, int depth) {
        if (m != 1) return fail("stitching function takes one input");
        auto f = std::make_shared<Stitching>();
        Object list = file.get(d, "Functions");
        if (!list.isArray() || list.array().empty()) return fail("bad /Functions");
        const std::size_t k = list.array().size();
        // A single part still needs a /Bounds array, an empty one.
        if (!numbers(d.get("Bounds"), f->bounds) || f->bounds.size() != k - 1) return fail("bad /Bounds");
        if (!numbers(d.get("Encode"), f->encode) || f->encode.size() != 2 * k) return fail("bad /Encode");
        double last = domain[0];
        for (double b : f->bounds) {
            if (b < last || b > domain[1]) return fail("/Bounds out of order");
            last = b;
        }
        for (const Object& part : list.array()) {
            FunctionPtr p = parse(part, 1, depth + 1);
            if (!p) return nullptr;
            // compute() copies outputs_ values from whichever part it picks, so the parts must
            // agree.
            if (!f->parts.empty() && p->outputs() != f->parts[0]->outputs()) return fail("parts differ in outputs");
            f->parts.push_back(std::move(p));
        }
        f->outputs_ = f->parts[0]->outputs();
        return f;
    }

    FunctionPtr combine(const Array& a, int inputs) {
        auto f = std::make_shared<Combined>();
        for (const Object& part : a) {
            FunctionPtr one = parse(part, inputs, 0);
            if (!one) return nullptr;
            if (one->outputs() != 1) return fail("a function of an array has more than one output");
            // The first part's Domain gives inputs() and the outer clipping; range_ stays empty,
            // so only the parts' own ranges apply.
            if (f->parts.empty()) f->domain_ = one->domain_;
            f->parts.push_back(std::move(one));
        }
        f->outputs_ = static_cast<int>(f->parts.size());
        return f;
    }

    std::shared_ptr<Function> postScript(const Object& obj, const std::vector<double>& range) {
        if (!obj.isStream()) return fail("calculator function is not a stream");
        if (range.empty()) return fail("calculator function without /Range");
        auto f = std::make_shared<PostScript>();
        std::string error;
        if (!f->program.compile(file.decode(obj), file.limits().maxCalculatorOps, error)) return fail(error);
        f->outputs_ = static_cast<int>(range.size() / 2);
        return f;
    }
};

FunctionPtr parseFunction(PdfFile& file, const Object& obj, int inputs, const Warn& warn) {
    // eval() keeps its inputs in an array of kMaxFunctionInputs, so a larger count is refused,
    // here without a warning.
    if (inputs < 1 || inputs > kMaxFunctionInputs) return nullptr;
    FunctionParser p{file, warn};
    return p.parse(obj, inputs, 0);
}

FunctionPtr parseFunctionList(PdfFile& file, const Object& obj, int inputs, const Warn& warn) {
    Object o = file.resolve(obj);
    if (!o.isArray()) return o.isNull() ? nullptr : parseFunction(file, o, inputs, warn);
    const Array& a = o.array();
    if (a.empty() || a.size() > std::size_t(kMaxFunctionOutputs)) {
        warn("function: bad array of functions");
        return nullptr;
    }
    // A one-element array takes the plain path, so its function may have several outputs, which
    // combine() would refuse.
    if (a.size() == 1) return parseFunction(file, a[0], inputs, warn);
    // One parser for the whole array makes kMaxFunctionParts a limit on all its functions
    // together.
    FunctionParser p{file, warn};
    return p.combine(a, inputs);
}

}  // namespace content
}  // namespace pdf
