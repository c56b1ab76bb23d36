#include "filters/ccitt_rows.h"

#include <algorithm>
#include <cstring>

#include "filters/ccitt_codes.h"

namespace pdf {
namespace ccitt {

void BitReader::fill(int n) {
    while (count_ < n && !ended_) {
        const int b = feed_();
        if (b < 0) {
            ended_ = true;
            break;
        }
        window_ = window_ << 8 | static_cast<unsigned>(b);
        count_ += 8;
    }
}

uint32_t BitReader::peek(int n) {
    fill(n);
    const uint64_t mask = (uint64_t(1) << n) - 1;
    if (count_ >= n) return static_cast<uint32_t>(window_ >> (count_ - n) & mask);
    return static_cast<uint32_t>(window_ << (n - count_) & mask);
}

void BitReader::skip(int n) {
    fill(n);
    const int k = std::min(n, count_);
    count_ -= k;
    used_ += static_cast<uint64_t>(k);
}

bool BitReader::atEnd() {
    fill(1);
    return count_ == 0;
}

RowDecoder::RowDecoder(const Params& p, BitReader::Feed feed) : p_(p), in_(std::move(feed)) {}

bool RowDecoder::fail(const char* why) {
    problem_ = why;
    return false;
}

bool RowDecoder::push(int pos) {
    // A row of alternating pixels has one change per pixel; more means the codes do not advance.
    if (cur_.size() > static_cast<std::size_t>(p_.columns) + 1) return fail("row with more changes than pixels");
    cur_.push_back(pos);
    return true;
}

// Skips fill bits (12 or more 0 bits cannot begin a row's codes) and takes an EOL if one follows.
bool RowDecoder::takeEol() {
    while (in_.peek(kEolBits) == 0 && !in_.atEnd()) in_.skip(1);
    if (in_.peek(kEolBits) != kEol) return false;
    in_.skip(kEolBits);
    return true;
}

// Moves to the next EOL without taking it; false when the data ends first.
bool RowDecoder::seekEol() {
    while (!in_.atEnd()) {
        if (in_.peek(kEolBits) == kEol) return true;
        in_.skip(1);
    }
    return false;
}

bool RowDecoder::readRun(int colour, int& run) {
    const RunCode* table = colour ? blackRunTable() : whiteRunTable();
    int total = 0;
    for (;;) {
        if (in_.atEnd()) return fail("data ends inside a row");
        const RunCode c = table[in_.peek(kRunLookupBits)];
        if (c.len == 0) return fail("invalid run-length code");
        if (c.run == kEolRun) return fail("row cut short by an end of line");
        in_.skip(c.len);
        total += c.run;
        if (total > p_.columns) return fail("run past the row's end");
        if (c.run < 64) {  // a terminating code ends the run; makeup codes (multiples of 64) add to it
            run = total;
            return true;
        }
    }
}

// T.4 4.1: alternating white and black runs, white first.
bool RowDecoder::decode1D() {
    cur_.clear();
    int pos = 0, colour = 0;
    for (;;) {
        int run = 0;
        if (!readRun(colour, run)) return false;
        pos += run;
        if (pos > p_.columns) return fail("run past the row's end");
        if (pos == p_.columns) return true;
        if (!push(pos)) return false;
        colour ^= 1;
    }
}

// T.4 4.2 / T.6 2.2: each changing element a1 coded against the reference row's b1 and b2.
bool RowDecoder::decode2D() {
    cur_.clear();
    const int cols = p_.columns;
    const std::size_t n = ref_.size();
    int a0 = -1, colour = 0;  // a0 starts on an imaginary white element before the row
    std::size_t base = 0;     // first reference element right of a0
    while (a0 < cols) {
        if (in_.peek(kEolBits) == kEol) return fail("row cut short by an end of line");
        if (in_.atEnd()) return fail("data ends inside a row");
        const ModeCode m = modeTable()[in_.peek(kModeLookupBits)];
        if (m.mode == Mode::Invalid) return fail("invalid two-dimensional code");
        if (m.mode == Mode::Extension) return fail("unsupported extension mode");
        in_.skip(m.len);
        while (base < n && ref_[base] <= a0) ++base;
        // Elements alternate colour, starting with a change to black: b1 is the first right of
        // a0 that changes to the colour opposite a0's.
        const std::size_t j = base + ((base & 1) != static_cast<std::size_t>(colour) ? 1 : 0);
        const int b1 = j < n ? ref_[j] : cols;
        const int b2 = j + 1 < n ? ref_[j + 1] : cols;
        int delta = 0;
        switch (m.mode) {
        case Mode::Pass:
            a0 = b2;  // b2 >= b1 > a0: always advances
            continue;
        case Mode::Horizontal: {
            int r1 = 0, r2 = 0;
            if (!readRun(colour, r1) || !readRun(colour ^ 1, r2)) return false;
            const int a1 = std::max(a0, 0) + r1, a2 = a1 + r2;
            if (a2 > cols) return fail("run past the row's end");
            if (a2 <= a0) return fail("codes that do not advance along the row");
            if (!push(a1) || !push(a2)) return false;
            a0 = a2;
            continue;
        }
        case Mode::V0: delta = 0; break;
        case Mode::VR1: delta = 1; break;
        case Mode::VR2: delta = 2; break;
        case Mode::VR3: delta = 3; break;
        case Mode::VL1: delta = -1; break;
        case Mode::VL2: delta = -2; break;
        case Mode::VL3: delta = -3; break;
        default: return fail("invalid two-dimensional code");
        }
        const int a1 = b1 + delta;
        if (a1 > cols) return fail("change past the row's end");
        if (a1 <= a0) return fail("codes that do not advance along the row");
        if (!push(a1)) return false;
        a0 = a1;
        colour ^= 1;
    }
    return true;
}

namespace {
void setBits(uint8_t* row, int from, int to) {
    for (; from < to && (from & 7) != 0; ++from) row[from >> 3] |= uint8_t(0x80 >> (from & 7));
    for (; to - from >= 8; from += 8) row[from >> 3] = 0xFF;
    for (; from < to; ++from) row[from >> 3] |= uint8_t(0x80 >> (from & 7));
}
}  // namespace

void RowDecoder::emit(uint8_t* out) const {
    const std::size_t bytes = (static_cast<std::size_t>(p_.columns) + 7) / 8;
    std::memset(out, 0, bytes);
    for (std::size_t i = 0; i < cur_.size(); i += 2)
        setBits(out, cur_[i], i + 1 < cur_.size() ? cur_[i + 1] : p_.columns);
    if (p_.blackIs1) return;
    for (std::size_t i = 0; i < bytes; ++i) out[i] = uint8_t(~out[i]);
    if (const int tail = p_.columns & 7) out[bytes - 1] &= uint8_t(0xFF << (8 - tail));
}

RowDecoder::Result RowDecoder::next(uint8_t* out) {
    if (ended_) return Result::End;
    if (p_.rows > 0 && row_ >= p_.rows) {
        ended_ = true;
        return Result::End;
    }
    if (row_ >= kMaxRows) {
        ended_ = failed_ = true;
        problem_ = "more rows than " + std::to_string(kMaxRows) + ", the rest dropped";
        return Result::End;
    }
    bool twoD = p_.k < 0;
    if (takeEol()) {
        if (p_.k > 0) twoD = in_.bit() == 0;  // the tag bit after an EOL: 1 one-dimensional, 0 two
        if (takeEol()) {  // two EOLs in a row: RTC (T.4) or EOFB (T.6) ends the data
            ended_ = true;
            return Result::End;
        }
    } else if (!in_.atEnd()) {
        if (p_.byteAlign) in_.alignToByte();
        if (p_.k > 0) twoD = in_.bit() == 0;
    }
    if (in_.atEnd()) {
        ended_ = true;
        return Result::End;
    }
    const bool ok = twoD ? decode2D() : decode1D();
    if (!ok && (cur_.size() & 1)) cur_.push_back(cur_.back());  // an unfinished black run is dropped
    emit(out);
    ref_.swap(cur_);
    ++row_;
    if (ok) return Result::Row;
    ++damaged_;
    if (p_.k < 0) {
        ended_ = failed_ = true;  // no EOLs to find the next row by
    } else if (p_.endOfLine && damaged_ > p_.damagedRowsBeforeError) {
        ended_ = failed_ = true;
        problem_ += "; more damaged rows than DamagedRowsBeforeError allows";
    } else if (!seekEol()) {
        ended_ = failed_ = true;
    }
    return Result::DamagedRow;
}

void RowDecoder::takeEndOfBlock() {
    if (in_.peek(2 * kEolBits) == (kEol << kEolBits | kEol)) in_.skip(2 * kEolBits);
}

}  // namespace ccitt
}  // namespace pdf
