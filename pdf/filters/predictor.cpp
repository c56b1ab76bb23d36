// PNG (10..15) and TIFF (2) predictors, undone row by row as the rows are read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "filters/filters.h"

namespace pdf {

namespace {
// Parameters beyond these are damage: they would only make rows absurdly large.
constexpr int64_t kMaxColors = 32;
// Also the size of the per-component array in tiffRow() depends on kMaxColors, so the
// constructor's range check protects that indexing.
constexpr int64_t kMaxColumns = 1 << 24;

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 100, b = 60, c =
// 50 the estimate is 110, the distances are 10, 50 and 60, and a is chosen.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// A value that is not a number counts as the default, just as an absent one should.
int64_t param(const Dict& d, const char* key, int64_t def) {
    const Object& o = d.get(key);
    return o.isNumber() ? o.integer() : def;
}

// Turns predicted rows back into plain data, one row per step(). Rows are rebuilt in place in
// row_; for PNG, prior_ carries the finished row over to the next call.
class PredictorDecoder : public Decoder {
public:
    PredictorDecoder(std::unique_ptr<ByteSource> in, const Dict& parms, FilterWarnFn warn)
        : Decoder(std::move(in), std::move(warn)) {
        predictor_ = std::max<int64_t>(1, param(parms, "Predictor", 1));
        colors_ = param(parms, "Colors", 1);
        bpc_ = param(parms, "BitsPerComponent", 8);
        const int64_t columns = param(parms, "Columns", 1);
        if (colors_ < 1 || colors_ > kMaxColors || columns < 1 || columns > kMaxColumns ||
            !(bpc_ == 1 || bpc_ == 2 || bpc_ == 4 || bpc_ == 8 || bpc_ == 16)) {
            damage("predictor: bad parameters, data left as is");
            // Predictor 1 makes step() copy the input through, so the sizes below are not needed.
            predictor_ = 1;
            return;
        }
        columns_ = static_cast<std::size_t>(columns);
        const std::size_t bitsPerPixel = static_cast<std::size_t>(colors_ * bpc_);
        // Rows are padded to whole bytes: 10 columns of one 1-bit component take 2 bytes.
        rowBytes_ = (bitsPerPixel * columns_ + 7) / 8;
        // PNG filters work on bytes, so for pixels smaller than a byte the left neighbour is the
        // previous byte.
        bpp_ = std::max<std::size_t>(1, bitsPerPixel / 8);
        // PNG rows carry their filter-type byte in front.
        row_.resize(rowBytes_ + 1);
        // All zeros, because the first PNG row is predicted from an imagined empty row above it.
        if (predictor_ != 2) prior_.assign(rowBytes_, 0);
    }

private:
    bool step() override {
        if (predictor_ == 1) {
            const std::string_view rest = takeBuffered();
            put(rest.data(), rest.size());
            return !rest.empty();
        }
        return predictor_ == 2 ? tiffRow() : pngRow();
    }

    // TIFF: each component minus the same component of the pixel to its left. A short last row
    // is passed on as it is.
    bool tiffRow() {
        const std::size_t got = take(reinterpret_cast<char*>(row_.data()), rowBytes_);
        if (got < rowBytes_) {
            put(reinterpret_cast<const char*>(row_.data()), got);
            return false;
        }
        uint8_t* row = row_.data();
        if (bpc_ == 8) {
            // Going left to right in place, row[i - bpp_] is already restored when it is added.
            // The first pixel has no left neighbour and stays as it is.
            for (std::size_t i = bpp_; i < rowBytes_; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp_]);
        } else if (bpc_ == 16) {
            const std::size_t step = static_cast<std::size_t>(2 * colors_);
            for (std::size_t i = step; i + 1 < rowBytes_; i += 2) {
                // The sum is made on whole 16-bit values so that the carry reaches the high byte:
                // 0x01FF + 0x0002 gives 0x0201. Anything above 16 bits is dropped.
                unsigned v = ((row[i] << 8) | row[i + 1]) + ((row[i - step] << 8) | row[i + 1 - step]);
                row[i] = static_cast<uint8_t>(v >> 8);
                row[i + 1] = static_cast<uint8_t>(v);
            }
        } else {
            // Sub-byte components: unpack, accumulate per component, repack.
            const unsigned mask = (1u << bpc_) - 1;
            const std::size_t comps = static_cast<std::size_t>(colors_) * columns_;
            // Running value per component, starting from zero in each row.
            unsigned prev[kMaxColors] = {};
            for (std::size_t k = 0; k < comps; ++k) {
                std::size_t bit = k * static_cast<std::size_t>(bpc_), byte = bit / 8;
                // Components are packed from the high bits down. With one 4-bit component, the
                // byte 0x35 holds 3 and 5; they become 3 and 5 + 3 = 8, so 0x38 is written back.
                unsigned shift = static_cast<unsigned>(8 - bpc_ - static_cast<int64_t>(bit % 8));
                unsigned v = (row[byte] >> shift) & mask;
                unsigned& pv = prev[k % static_cast<std::size_t>(colors_)];
                v = (v + pv) & mask;
                pv = v;
                row[byte] = static_cast<uint8_t>((row[byte] & ~(mask << shift)) | (v << shift));
            }
        }
        put(reinterpret_cast<const char*>(row), rowBytes_);
        return true;
    }

    // PNG: every row starts with its own filter-type byte, whatever /Predictor says. A short
    // last row gives as many bytes as it has.
    bool pngRow() {
        const std::size_t got = take(reinterpret_cast<char*>(row_.data()), rowBytes_ + 1);
        if (got == 0) return finish();
        const int type = row_[0];
        const std::size_t avail = got - 1;
        uint8_t* cur = row_.data() + 1;
        // The loop below covers the full row even when it is short, so the part not read is zeroed
        // instead of keeping bytes of an earlier row.
        std::fill(cur + avail, cur + rowBytes_, 0);
        for (std::size_t i = 0; i < rowBytes_; ++i) {
            // Neighbours outside the row count as zero. cur[i - bpp_] is already restored, while
            // cur[i] still holds the coded byte.
            int left = i >= bpp_ ? cur[i - bpp_] : 0;
            int up = prior_[i];
            int ul = i >= bpp_ ? prior_[i - bpp_] : 0;
            switch (type) {
                case 0: break;
                case 1: cur[i] = static_cast<uint8_t>(cur[i] + left); break;
                case 2: cur[i] = static_cast<uint8_t>(cur[i] + up); break;
                // The sum is an int and keeps its ninth bit: 200 and 100 average to 150.
                case 3: cur[i] = static_cast<uint8_t>(cur[i] + ((left + up) >> 1)); break;
                case 4: cur[i] = static_cast<uint8_t>(cur[i] + paeth(left, up, ul)); break;
                // The row's bytes pass unchanged and decoding continues; the flag lets finish()
                // report it at the end.
                default: unknownRow_ = true; break;
            }
        }
        // Must follow the filter loop, which still needs the old row for up and ul.
        std::copy(cur, cur + rowBytes_, prior_.begin());
        put(reinterpret_cast<const char*>(cur), avail);
        if (got < rowBytes_ + 1) return finish();
        return true;
    }

    // Reports unknown filters in one place, after the rows have been put out, instead of for each
    // byte met.
    bool finish() {
        if (unknownRow_) damage("PNG predictor: unknown row filter");
        return false;
    }

    int64_t predictor_ = 1, colors_ = 1, bpc_ = 8;
    std::size_t columns_ = 1, rowBytes_ = 0, bpp_ = 1;
    std::vector<uint8_t> row_, prior_;
    bool unknownRow_ = false;
};
}  // namespace

// Values of 1 or less, and values that are not numbers, mean there is nothing to undo.
bool hasPredictor(const Dict& parms) { return param(parms, "Predictor", 1) > 1; }

std::unique_ptr<Decoder> predictorDecoder(std::unique_ptr<ByteSource> in, const Dict& parms, FilterWarnFn warn) {
    return std::make_unique<PredictorDecoder>(std::move(in), parms, std::move(warn));
}

// Without a predictor, data and warning are left untouched.
FilterStatus applyPredictor(std::string& data, const Dict& parms, std::string& warning) {
    if (!hasPredictor(parms)) return FilterStatus::Ok;
    auto stage = predictorDecoder(std::make_unique<MemorySource>(data), parms);
    std::string out;
    // No stage puts out more bytes than it takes in, and PNG rows lose their type byte, so
    // SIZE_MAX is enough as a bound. The result is gathered apart from data, which is the source
    // until reading ends.
    readAll(*stage, SIZE_MAX, out);
    warning = stage->warning();
    data.swap(out);  // parameters it cannot use leave the data as it was
    return stage->status();
}

}  // namespace pdf
