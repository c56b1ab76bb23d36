/*
 * Decodes one binary decision at a time from compressed bytes, adapting a probability state per
 * context as it goes. The constructor primes the code register, decode() splits the interval in a_
 * by the state's qe, and renormalize() doubles a_ and c_ together until a_ is back at 0x8000 or
 * more, pulling in bytes through byteIn(). The registers carry over from call to call, so
 * decisions must be asked for in the order they were coded.
 */
#include "filters/jbig2/arith_decoder.h"

namespace pdf {
namespace jbig2 {
namespace {

// Table E.1: Qe, next index after an MPS, after an LPS, and whether an LPS switches the MPS.
struct QeEntry {
    uint16_t qe;
    uint8_t nmps, nlps, swtch;
};
constexpr QeEntry kQe[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

}  // namespace

ArithDecoder::ArithDecoder(std::string_view data) : data_(data) {
    // INITDEC (E.3.5)
    c_ = uint32_t(byteAt(0)) << 16;
    byteIn();
    c_ <<= 7;
    // byteIn() left 8 or 7 unread bits and seven have just been shifted up, so ct_ starts at 1 or
    // 0.
    ct_ -= 7;
    a_ = 0x8000;
}

void ArithDecoder::byteIn() {
    // BYTEIN (E.3.4): a 0xFF followed by a byte above 0x8F is a marker; the decoder then feeds
    // itself 1 bits without moving on.
    if (byteAt(pos_) == 0xff) {
        if (byteAt(pos_ + 1) > 0x8f) {
            c_ += 0xff00;
            // pos_ stays put, so every later refill lands here again; past the end of the data
            // this keeps pos_ from growing.
            ct_ = 8;
        } else {
            ++pos_;
            // After 0xFF the next byte brings only seven new bits, hence the shift by 9 and the
            // count of 7.
            c_ += uint32_t(byteAt(pos_)) << 9;
            ct_ = 7;
        }
    } else {
        ++pos_;
        c_ += uint32_t(byteAt(pos_)) << 8;
        ct_ = 8;
    }
}

void ArithDecoder::renormalize() {
    do {
        if (ct_ == 0) byteIn();
        a_ <<= 1;
        c_ <<= 1;
        --ct_;
    } while ((a_ & 0x8000) == 0);
}

int ArithDecoder::decode(Contexts& cx, std::size_t context) {
    uint8_t& st = cx[context];
    const QeEntry& e = kQe[st >> 1];
    int mps = st & 1;
    int d;
    a_ -= e.qe;
    if ((c_ >> 16) < e.qe) {
        // LPS exchange (E.3.2)
        if (a_ < e.qe) {
            d = mps;
            st = uint8_t(e.nmps << 1 | mps);
        } else {
            d = 1 - mps;
            if (e.swtch) mps = 1 - mps;
            st = uint8_t(e.nlps << 1 | mps);
        }
        a_ = e.qe;
        renormalize();
        return d;
    }
    c_ -= uint32_t(e.qe) << 16;
    // With a_ still at 0x8000 or more there is nothing to renormalize, and the state stays as it
    // is.
    if (a_ & 0x8000) return mps;
    // MPS exchange
    if (a_ < e.qe) {
        d = 1 - mps;
        if (e.swtch) mps = 1 - mps;
        st = uint8_t(e.nlps << 1 | mps);
    } else {
        d = mps;
        st = uint8_t(e.nmps << 1 | mps);
    }
    renormalize();
    return d;
}

}  // namespace jbig2
}  // namespace pdf
