#include "image/jpx_header.h"

namespace pdf {
namespace image {
namespace {

// Top-level boxes looked at before the codestream box is found: real files have a handful.
constexpr int kMaxBoxes = 64;
// Fixed part of the SIZ segment after its marker: Lsiz, Rsiz, eight 32-bit sizes, Csiz.
constexpr std::size_t kSizFixedBytes = 2 + 2 + 8 * 4 + 2;
// Component count the standard allows (Csiz).
constexpr uint32_t kMaxStandardComps = 16384;

uint32_t be(const std::string& s, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<uint8_t>(s[at + std::size_t(i)]);
    return v;
}

uint64_t ceilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Offset of the codestream: 0 for a bare one, else the contents of the first 'jp2c' box.
bool findCodestream(const std::string& s, std::size_t& at, bool& jp2) {
    if (s.size() >= 4 && be(s, 0, 2) == 0xFF4F && be(s, 2, 2) == 0xFF51) {
        at = 0;
        jp2 = false;
        return true;
    }
    jp2 = true;
    std::size_t pos = 0;
    for (int i = 0; i < kMaxBoxes && pos + 8 <= s.size(); ++i) {
        uint64_t len = be(s, pos, 4);
        const uint32_t type = be(s, pos + 4, 4);
        std::size_t head = 8;
        if (len == 1) {
            if (pos + 16 > s.size()) return false;
            len = uint64_t(be(s, pos + 8, 4)) << 32 | be(s, pos + 12, 4);
            head = 16;
        } else if (len == 0) {
            len = s.size() - pos;
        }
        if (type == 0x6A703263) {  // 'jp2c'
            at = pos + head;
            return true;
        }
        if (len < head || len > s.size() - pos) return false;
        pos += std::size_t(len);
    }
    return false;
}

}  // namespace

bool readJpxHeader(const std::string& s, JpxHeader& out) {
    std::size_t at = 0;
    if (!findCodestream(s, at, out.jp2)) return false;
    if (at + 4 + kSizFixedBytes > s.size() || be(s, at, 2) != 0xFF4F || be(s, at + 2, 2) != 0xFF51) return false;
    const std::size_t p = at + 4;
    const uint64_t xsiz = be(s, p + 4, 4), ysiz = be(s, p + 8, 4);
    const uint64_t xo = be(s, p + 12, 4), yo = be(s, p + 16, 4);
    const uint64_t xt = be(s, p + 20, 4), yt = be(s, p + 24, 4);
    const uint64_t xto = be(s, p + 28, 4), yto = be(s, p + 32, 4);
    const uint32_t comps = be(s, p + 36, 2);
    if (xsiz <= xo || ysiz <= yo || xt == 0 || yt == 0 || xto > xo || yto > yo || comps == 0 ||
        comps > kMaxStandardComps || p + kSizFixedBytes + 3 * std::size_t(comps) > s.size())
        return false;
    out.width = xsiz - xo;
    out.height = ysiz - yo;
    out.tiles = ceilDiv(xsiz - xto, xt) * ceilDiv(ysiz - yto, yt);
    out.comps = comps;
    out.samples = 0;
    for (uint32_t c = 0; c < comps; ++c) {
        const std::size_t q = p + kSizFixedBytes + 3 * std::size_t(c);
        const uint64_t dx = be(s, q + 1, 1), dy = be(s, q + 2, 1);
        if (dx == 0 || dy == 0) return false;
        out.samples += (ceilDiv(xsiz, dx) - ceilDiv(xo, dx)) * (ceilDiv(ysiz, dy) - ceilDiv(yo, dy));
    }
    return true;
}

}  // namespace image
}  // namespace pdf
