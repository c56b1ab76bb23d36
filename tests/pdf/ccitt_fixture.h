// The CCITT fax fixtures (tests/pdf/fixtures/ccitt, made by make_fixtures.py): raw strips as a
// real encoder wrote them and the images they code, as PBM.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace pdftest {

inline std::string ccittFixture(const std::string& name) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/ccitt/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A P4 bitmap as written by make_fixtures.py: packed rows, 1 = black, padding bits 0.
struct Bitmap {
    int width = 0, height = 0;
    std::string rows;
    std::size_t rowBytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
    std::string row(int y) const { return rows.substr(static_cast<std::size_t>(y) * rowBytes(), rowBytes()); }
    bool black(int x, int y) const {
        return (static_cast<unsigned char>(rows[static_cast<std::size_t>(y) * rowBytes() + x / 8]) >> (7 - x % 8)) & 1;
    }
    // The same rows with 0 for black, as CCITTFaxDecode gives them without BlackIs1.
    std::string inverted() const {
        std::string out = rows;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<char>(~out[i]);
            if (width % 8 && (i + 1) % rowBytes() == 0) out[i] = static_cast<char>(out[i] & (0xFF << (8 - width % 8)));
        }
        return out;
    }
};

inline Bitmap ccittImage(const std::string& name) {
    const std::string pbm = ccittFixture(name + ".pbm");
    Bitmap b;
    int consumed = 0;
    if (std::sscanf(pbm.c_str(), "P4 %d %d%n", &b.width, &b.height, &consumed) != 2) {
        ADD_FAILURE() << name << ".pbm is not P4";
        return b;
    }
    b.rows = pbm.substr(static_cast<std::size_t>(consumed) + 1);  // one white-space byte after the height
    EXPECT_EQ(b.rows.size(), b.rowBytes() * static_cast<std::size_t>(b.height)) << name;
    return b;
}

}  // namespace pdftest
