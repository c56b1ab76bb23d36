// CCITTFaxDecode (ISO 32000-1 7.4.6) as a filter stage, and whole MMR bitmaps for JBIG2.
#include "filters/ccitt.h"

#include <algorithm>

#include "filters/ccitt_rows.h"
#include "filters/filters.h"

namespace pdf {

namespace {

// A value of the wrong type gives the fallback too, just like a missing one.
bool flag(const Dict& parms, const char* key, bool fallback) {
    const Object& o = parms.get(key);
    return o.isBool() ? o.boolean() : fallback;
}

int64_t number(const Dict& parms, const char* key, int64_t fallback) {
    const Object& o = parms.get(key);
    return o.isNumber() ? o.integer() : fallback;
}

// Emits one packed row per step, pulling the coded bytes through rows_ as they are needed.
class CcittDecoder : public Decoder {
public:
    // The callback captures this, so the object must stay at the address where it was built.
    CcittDecoder(std::unique_ptr<ByteSource> in, const ccitt::Params& p, std::string refused, FilterWarnFn warn)
        : Decoder(std::move(in), std::move(warn)),
          rows_(p, [this] { return next(); }),
          wanted_(p.rows),
          row_((static_cast<std::size_t>(p.columns) + 7) / 8),
          refused_(std::move(refused)) {}

private:
    bool step() override {
        if (!refused_.empty()) {
            damage("CCITTFaxDecode: " + refused_);
            return false;
        }
        const auto r = rows_.next(row_.data());
        if (r == ccitt::RowDecoder::Result::End) {
            // A failure of the row decoder is reported ahead of a short row count, so the end of
            // data gives at most one warning. With wanted_ at 0 there is no count to compare.
            if (rows_.failed()) {
                damage("CCITTFaxDecode: " + rows_.problem());
            } else if (wanted_ > 0 && rows_.rowsDone() < wanted_) {
                damage("CCITTFaxDecode: data ends after " + std::to_string(rows_.rowsDone()) + " of " +
                       std::to_string(wanted_) + " rows");
            }
            return false;
        }
        // A damaged row is written as well, which keeps the rows after it at their place in the
        // image.
        put(reinterpret_cast<const char*>(row_.data()), row_.size());
        if (r == ccitt::RowDecoder::Result::DamagedRow)
            damage("CCITTFaxDecode: " + rows_.problem() + " in row " + std::to_string(rows_.rowsDone()));
        return true;
    }

    ccitt::RowDecoder rows_;
    int wanted_;
    // One row rounded up to whole bytes: 1728 columns take 216, 1730 take 217.
    std::vector<uint8_t> row_;
    std::string refused_;  // why nothing is decoded (parameters out of range)
};

}  // namespace

std::unique_ptr<Decoder> ccittDecoder(std::unique_ptr<ByteSource> in, const Dict& parms, FilterWarnFn warn) {
    ccitt::Params p;
    // Clamping before the cast keeps a huge value from changing sign: -5 becomes -1 and 4 becomes
    // 1.
    p.k = static_cast<int>(std::clamp<int64_t>(number(parms, "K", 0), -1, 1));  // only the sign matters
    p.endOfLine = flag(parms, "EndOfLine", false);
    p.byteAlign = flag(parms, "EncodedByteAlign", false);
    p.endOfBlock = flag(parms, "EndOfBlock", true);
    p.blackIs1 = flag(parms, "BlackIs1", false);
    p.damagedRowsBeforeError =
        static_cast<int>(std::clamp<int64_t>(number(parms, "DamagedRowsBeforeError", 0), 0, ccitt::kMaxRows));
    const int64_t columns = number(parms, "Columns", 1728);
    const int64_t rows = number(parms, "Rows", 0);
    // Rows beyond the bound are not trusted as a count: decoding runs until the data ends, and
    // the row decoder stops at kMaxRows on its own.
    p.rows = rows > 0 && rows <= ccitt::kMaxRows ? static_cast<int>(rows) : 0;
    std::string refused;
    if (columns < 1 || columns > ccitt::kMaxColumns) {
        refused = "Columns " + std::to_string(columns) + " outside 1.." + std::to_string(ccitt::kMaxColumns) +
                  ", image not decoded";
        // The row decoder and the row buffer are constructed even for a refused image, so they
        // still get a valid width; step() reports the refusal before using either.
        p.columns = 1;
    } else {
        p.columns = static_cast<int>(columns);
    }
    return std::make_unique<CcittDecoder>(std::move(in), p, std::move(refused), std::move(warn));
}

FilterStatus ccittDecode(std::string_view in, const Dict& parms, std::size_t limit, std::string& out,
                         std::string& warning) {
    return decodeWhole(*ccittDecoder(std::make_unique<MemorySource>(in), parms), "CCITTFaxDecode", limit, out,
                       warning);
}

// Rows are packed to whole bytes with 1 for black. Damage within the rows still returns a
// full-size bitmap, while sizes out of bounds return an empty one.
std::vector<uint8_t> decodeMmrBitmap(std::string_view data, int width, int height, std::size_t* consumed,
                                     bool* damaged) {
    // Set first so that the early returns leave both outputs defined.
    if (consumed) *consumed = 0;
    if (damaged) *damaged = false;
    if (width == 0 || height == 0) return {};
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    // The sign and size tests come before the product, which is therefore computed only from
    // dimensions within the bounds.
    if (width < 0 || height < 0 || width > ccitt::kMaxColumns || height > ccitt::kMaxRows ||
        rowBytes * static_cast<std::size_t>(height) > kMaxMmrBitmapBytes) {
        if (damaged) *damaged = true;
        return {};
    }
    ccitt::Params p;
    // A negative K selects pure two-dimensional coding, which is what MMR is.
    p.k = -1;
    p.columns = width;
    p.rows = height;
    p.blackIs1 = true;
    std::size_t pos = 0;
    // The cast to unsigned char keeps a data byte 0xFF from being taken for the -1 that marks the
    // end.
    ccitt::RowDecoder rows(p, [&]() -> int {
        return pos < data.size() ? static_cast<unsigned char>(data[pos++]) : -1;
    });
    // Starts all white, so rows after an early end stay blank.
    std::vector<uint8_t> bitmap(rowBytes * static_cast<std::size_t>(height), 0);
    bool bad = false;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.data() + static_cast<std::size_t>(y) * rowBytes;
        const auto r = rows.next(row);
        if (r == ccitt::RowDecoder::Result::End) {
            bad = true;
            break;
        }
        if (r == ccitt::RowDecoder::Result::DamagedRow) {
            // Drops whatever was decoded of the damaged row; the loop then goes on with the next
            // one.
            std::fill(row, row + rowBytes, uint8_t(0));
            bad = true;
        }
    }
    // Has to run before bitsUsed() is read, so that what it takes counts as consumed.
    if (!bad) rows.takeEndOfBlock();
    // A partly used byte counts as whole: 17 bits give 3 bytes. The result is capped at the size
    // of the data.
    if (consumed) *consumed = std::min<std::size_t>(data.size(), static_cast<std::size_t>((rows.bitsUsed() + 7) / 8));
    if (damaged) *damaged = bad;
    return bitmap;
}

}  // namespace pdf
