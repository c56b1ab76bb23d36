// The MQ arithmetic decoder of ITU-T T.88 Annex E. Past the end of its data it reads 0xFF
// bytes, as E.3.4 says, so damaged or short data decodes to something and never hangs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pdf {
namespace jbig2 {

// One adaptive probability state per context: index into the Qe table and the MPS.
class Contexts {
public:
    explicit Contexts(std::size_t n = 0) : state_(n, 0) {}
    void reset(std::size_t n) { state_.assign(n, 0); }
    std::size_t size() const { return state_.size(); }
    uint8_t& operator[](std::size_t i) { return state_[i]; }  // index << 1 | mps

private:
    std::vector<uint8_t> state_;
};

class ArithDecoder {
public:
    explicit ArithDecoder(std::string_view data);
    int decode(Contexts& cx, std::size_t context);
    // Bytes read so far (how far the decoder got into its data).
    std::size_t position() const { return pos_; }

private:
    uint8_t byteAt(std::size_t i) const { return i < data_.size() ? uint8_t(data_[i]) : 0xff; }
    void byteIn();
    void renormalize();

    std::string_view data_;
    std::size_t pos_ = 0;
    uint32_t c_ = 0, a_ = 0;
    int ct_ = 0;
};

}  // namespace jbig2
}  // namespace pdf
