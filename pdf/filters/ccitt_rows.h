// Row-by-row decoding of CCITT fax data (ITU-T T.4 one- and two-dimensional coding, T.6),
// shared by the CCITTFaxDecode filter stage and the bitmap decoder of JBIG2's MMR coding.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pdf {
namespace ccitt {

// Widest row decoded, in pixels: 128 KiB of output per row. Fax pages are 1728 to 4864 pixels
// wide; wider values come from damage and are refused rather than allocated.
constexpr int kMaxColumns = 1 << 20;
// Most rows decoded from one stream or bitmap: more than 100 m of page at fax resolution.
constexpr int kMaxRows = 1 << 20;

// The decoding parameters of ISO 32000-1 7.4.6 (CCITTFaxDecode's DecodeParms).
struct Params {
    int k = 0;                    // < 0 two-dimensional (T.6), 0 one-dimensional, > 0 mixed (T.4)
    bool endOfLine = false;       // EOL codes are required before each row
    bool byteAlign = false;       // rows without an EOL start on a byte boundary
    int columns = 1728;           // pixels per row, 1..kMaxColumns
    int rows = 0;                 // rows to decode; 0: until the data or an end-of-block code ends
    bool endOfBlock = true;       // the data ends with RTC (T.4) or EOFB (T.6)
    bool blackIs1 = false;        // output 1 for black pixels; else 0 for black
    int damagedRowsBeforeError = 0;  // with endOfLine and k >= 0: damaged rows tolerated
};

// The input, MSB first. Bits past the end read as 0.
class BitReader {
public:
    using Feed = std::function<int()>;  // next byte, or -1 at the end
    explicit BitReader(Feed feed) : feed_(std::move(feed)) {}

    uint32_t peek(int n);  // n <= 24
    void skip(int n);
    int bit() {
        const int b = static_cast<int>(peek(1));
        skip(1);
        return b;
    }
    bool atEnd();
    void alignToByte() { skip(static_cast<int>((8 - used_ % 8) % 8)); }
    // Bits consumed so far, not counting those skipped past the end.
    uint64_t used() const { return used_; }

private:
    void fill(int n);

    Feed feed_;
    uint64_t window_ = 0;  // the low `count_` bits are the next input bits
    int count_ = 0;
    bool ended_ = false;
    uint64_t used_ = 0;
};

class RowDecoder {
public:
    enum class Result { Row, DamagedRow, End };

    // `p.columns` must lie in 1..kMaxColumns.
    RowDecoder(const Params& p, BitReader::Feed feed);

    // Decodes the next row into `out`, (columns + 7) / 8 bytes, padding bits 0. A damaged row
    // keeps what decoded before the damage, the rest white; decoding goes on after it where an
    // EOL lets it find the next row. End: nothing was written.
    Result next(uint8_t* out);
    // Consumes an end-of-block code if one comes next (after the last row of a known count).
    void takeEndOfBlock();

    // Why the last damaged row was damaged, or why decoding stopped before the data's end.
    const std::string& problem() const { return problem_; }
    // Decoding stopped on damage, not at the end of the data or block.
    bool failed() const { return failed_; }
    int rowsDone() const { return row_; }
    uint64_t bitsUsed() const { return in_.used(); }

private:
    bool takeEol();
    bool seekEol();
    bool decode1D();
    bool decode2D();
    bool readRun(int colour, int& run);
    bool push(int pos);
    bool fail(const char* why);
    void emit(uint8_t* out) const;

    Params p_;
    BitReader in_;
    std::vector<int> ref_, cur_;  // changing elements of the reference and coding rows
    int row_ = 0, damaged_ = 0;
    int stop_ = 0;                // where the damaged row's decoding stopped
    bool ended_ = false, failed_ = false;
    std::string problem_;
};

}  // namespace ccitt
}  // namespace pdf
