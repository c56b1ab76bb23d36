// PNG (10..15) and TIFF (2) predictors, undone row by row.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "filters/filters.h"

namespace pdf {

namespace {
// Parameters beyond these are damage: they would only make rows absurdly large.
constexpr int64_t kMaxColors = 32;
constexpr int64_t kMaxColumns = 1 << 24;

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

int64_t param(const Dict& d, const char* key, int64_t def) {
    const Object& o = d.get(key);
    return o.isNumber() ? o.integer() : def;
}
}  // namespace

FilterStatus applyPredictor(std::string& data, const Dict& parms, std::string& warning) {
    int64_t predictor = param(parms, "Predictor", 1);
    if (predictor <= 1) return FilterStatus::Ok;
    int64_t colors = param(parms, "Colors", 1), bpc = param(parms, "BitsPerComponent", 8),
            columns = param(parms, "Columns", 1);
    if (colors < 1 || colors > kMaxColors || columns < 1 || columns > kMaxColumns ||
        !(bpc == 1 || bpc == 2 || bpc == 4 || bpc == 8 || bpc == 16)) {
        warning = "predictor: bad parameters, data left as is";
        return FilterStatus::Damaged;
    }
    const std::size_t bitsPerPixel = static_cast<std::size_t>(colors * bpc);
    const std::size_t rowBytes = (bitsPerPixel * static_cast<std::size_t>(columns) + 7) / 8;
    const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);

    if (predictor == 2) {
        // TIFF: each component minus the same component of the pixel to its left.
        const std::size_t rows = data.size() / rowBytes;
        auto* p = reinterpret_cast<uint8_t*>(&data[0]);
        for (std::size_t r = 0; r < rows; ++r) {
            uint8_t* row = p + r * rowBytes;
            if (bpc == 8) {
                for (std::size_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            } else if (bpc == 16) {
                for (std::size_t i = 2 * colors; i + 1 < rowBytes; i += 2) {
                    unsigned v = ((row[i] << 8) | row[i + 1]) + ((row[i - 2 * colors] << 8) | row[i + 1 - 2 * colors]);
                    row[i] = static_cast<uint8_t>(v >> 8);
                    row[i + 1] = static_cast<uint8_t>(v);
                }
            } else {
                // Sub-byte components: unpack, accumulate per component, repack.
                const unsigned mask = (1u << bpc) - 1;
                const std::size_t comps = static_cast<std::size_t>(colors * columns);
                std::vector<unsigned> prev(static_cast<std::size_t>(colors), 0);
                for (std::size_t k = 0; k < comps; ++k) {
                    std::size_t bit = k * bpc, byte = bit / 8;
                    unsigned shift = static_cast<unsigned>(8 - bpc - bit % 8);
                    unsigned v = (row[byte] >> shift) & mask;
                    unsigned& pv = prev[k % colors];
                    v = (v + pv) & mask;
                    pv = v;
                    row[byte] = static_cast<uint8_t>((row[byte] & ~(mask << shift)) | (v << shift));
                }
            }
        }
        return FilterStatus::Ok;
    }

    // PNG: every row starts with its own filter-type byte, whatever /Predictor says.
    const std::size_t stride = rowBytes + 1;
    const std::size_t rows = (data.size() + stride - 1) / stride;
    std::string out;
    out.resize(rows * rowBytes);
    std::vector<uint8_t> prior(rowBytes, 0);
    bool bad = false;
    std::size_t written = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t at = r * stride;
        int type = static_cast<uint8_t>(data[at]);
        std::size_t avail = std::min(rowBytes, data.size() - at - 1);
        auto* cur = reinterpret_cast<uint8_t*>(&out[r * rowBytes]);
        for (std::size_t i = 0; i < avail; ++i) cur[i] = static_cast<uint8_t>(data[at + 1 + i]);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            int left = i >= bpp ? cur[i - bpp] : 0;
            int up = prior[i];
            int ul = i >= bpp ? prior[i - bpp] : 0;
            switch (type) {
                case 0: break;
                case 1: cur[i] = static_cast<uint8_t>(cur[i] + left); break;
                case 2: cur[i] = static_cast<uint8_t>(cur[i] + up); break;
                case 3: cur[i] = static_cast<uint8_t>(cur[i] + ((left + up) >> 1)); break;
                case 4: cur[i] = static_cast<uint8_t>(cur[i] + paeth(left, up, ul)); break;
                default: bad = true; break;
            }
        }
        std::copy(cur, cur + rowBytes, prior.begin());
        written += avail;
    }
    out.resize(written);
    data.swap(out);
    if (bad) {
        warning = "PNG predictor: unknown row filter";
        return FilterStatus::Damaged;
    }
    return FilterStatus::Ok;
}

}  // namespace pdf
