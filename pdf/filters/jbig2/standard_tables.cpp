// The standard Huffman tables B.1 to B.15 of T.88 Annex B.
#include <array>

#include "filters/jbig2/huffman.h"

namespace pdf {
namespace jbig2 {
namespace {

// Short names for the special kinds of line; an entry that names none is Normal by the struct's
// default.
constexpr auto kLow = HuffmanLine::Lower;
constexpr auto kUp = HuffmanLine::Upper;
constexpr auto kOob = HuffmanLine::OutOfBand;

// Each entry is prefix length, range length, lowest value and kind. The codes follow from the
// prefix lengths, and among equal lengths from the order of the lines, so lines must not be
// rearranged even where their ranges would allow it.
std::vector<HuffmanLine> lines(int n) {
    switch (n) {
    // The first line takes 4 more bits for 0 to 15, the second 8 bits for 16 to 271, the third 16
    // bits for 272 to 65807, and the upper line goes on from 65808.
    case 1: return {{1, 4, 0}, {2, 8, 16}, {3, 16, 272}, {3, 32, 65808, kUp}};
    case 2: return {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}, {6, 32, 75, kUp}, {6, 0, 0, kOob}};
    case 3:
        // A lower line counts downwards from its value: this one covers -257 and below, just under
        // the -256 at which the first line starts.
        return {{8, 8, -256}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11},
                {8, 32, -257, kLow}, {7, 32, 75, kUp}, {6, 0, 0, kOob}};
    case 4: return {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}, {5, 32, 76, kUp}};
    case 5:
        return {{7, 8, -255}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12},
                {7, 32, -256, kLow}, {6, 32, 76, kUp}};
    case 6:
        return {{5, 10, -2048}, {4, 9, -1024}, {4, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32},
                {2, 7, 0}, {3, 7, 128}, {3, 8, 256}, {4, 9, 512}, {4, 10, 1024},
                {6, 32, -2049, kLow}, {6, 32, 2048, kUp}};
    case 7:
        return {{4, 9, -1024}, {3, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32}, {4, 5, 0},
                {5, 5, 32}, {5, 6, 64}, {4, 7, 128}, {3, 8, 256}, {3, 9, 512}, {3, 10, 1024},
                {5, 32, -1025, kLow}, {5, 32, 2048, kUp}};
    case 8:
        return {{8, 3, -15}, {9, 1, -7}, {8, 1, -5}, {9, 0, -3}, {7, 0, -2}, {4, 0, -1}, {2, 1, 0},
                {5, 0, 2}, {6, 0, 3}, {3, 4, 4}, {6, 1, 20}, {4, 4, 22}, {4, 5, 38}, {5, 6, 70},
                {5, 7, 134}, {6, 7, 262}, {7, 8, 390}, {6, 10, 646},
                {9, 32, -16, kLow}, {9, 32, 1670, kUp}, {2, 0, 0, kOob}};
    case 9:
        return {{8, 4, -31}, {9, 2, -15}, {8, 2, -11}, {9, 1, -7}, {7, 1, -5}, {4, 1, -3}, {3, 1, -1},
                {3, 1, 1}, {5, 1, 3}, {6, 1, 5}, {3, 5, 7}, {6, 2, 39}, {4, 5, 43}, {4, 6, 75},
                {5, 7, 139}, {5, 8, 267}, {6, 8, 523}, {7, 9, 779}, {6, 11, 1291},
                {9, 32, -32, kLow}, {9, 32, 3339, kUp}, {2, 0, 0, kOob}};
    case 10:
        return {{7, 4, -21}, {8, 0, -5}, {7, 0, -4}, {5, 0, -3}, {2, 2, -2}, {5, 0, 2}, {6, 0, 3},
                {7, 0, 4}, {8, 0, 5}, {2, 6, 6}, {5, 5, 70}, {6, 5, 102}, {6, 6, 134}, {6, 7, 198},
                {6, 8, 326}, {6, 9, 582}, {6, 10, 1094}, {7, 11, 2118},
                {8, 32, -22, kLow}, {8, 32, 4166, kUp}, {2, 0, 0, kOob}};
    case 11:
        return {{1, 0, 1}, {2, 1, 2}, {4, 0, 4}, {4, 1, 5}, {5, 1, 7}, {5, 2, 9}, {6, 2, 13},
                {7, 2, 17}, {7, 3, 21}, {7, 4, 29}, {7, 5, 45}, {7, 6, 77}, {7, 32, 141, kUp}};
    case 12:
        return {{1, 0, 1}, {2, 0, 2}, {3, 1, 3}, {5, 0, 5}, {5, 1, 6}, {6, 1, 8}, {7, 0, 10},
                {7, 1, 11}, {7, 2, 13}, {7, 3, 17}, {7, 4, 25}, {8, 5, 41}, {8, 32, 73, kUp}};
    case 13:
        return {{1, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 4}, {4, 1, 5}, {3, 3, 7}, {6, 1, 15},
                {6, 2, 17}, {6, 3, 21}, {6, 4, 29}, {6, 5, 45}, {7, 6, 77}, {7, 32, 141, kUp}};
    // Five single values from -2 to 2 without range bits; having neither a lower nor an upper
    // line, the table cannot code anything beyond them.
    case 14: return {{3, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {3, 0, 2}};
    // Table 15, as standardTable() asks only for 1 to 15. Its ranges mirror each other around 0:
    // -24 to 24 in normal lines, the rest in the lower and upper ones.
    default:
        return {{7, 4, -24}, {6, 2, -8}, {5, 1, -4}, {4, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1},
                {4, 0, 2}, {5, 1, 3}, {6, 2, 5}, {7, 4, 9}, {7, 32, -25, kLow}, {7, 32, 25, kUp}};
    }
}

}  // namespace

// Builds all the tables on the first call and keeps them until the program ends, so callers may
// hold on to the address of a result.
const HuffmanTable& standardTable(int number) {
    static const std::array<HuffmanTable, 15> kTables = [] {
        return std::array<HuffmanTable, 15>{
            HuffmanTable(lines(1)),  HuffmanTable(lines(2)),  HuffmanTable(lines(3)),  HuffmanTable(lines(4)),
            HuffmanTable(lines(5)),  HuffmanTable(lines(6)),  HuffmanTable(lines(7)),  HuffmanTable(lines(8)),
            HuffmanTable(lines(9)),  HuffmanTable(lines(10)), HuffmanTable(lines(11)), HuffmanTable(lines(12)),
            HuffmanTable(lines(13)), HuffmanTable(lines(14)), HuffmanTable(lines(15))};
    }();
    // Table n is at index n - 1; a number outside 1 to 15 gives table 1 instead of an index out of
    // bounds.
    return kTables[std::size_t(number < 1 || number > 15 ? 0 : number - 1)];
}

}  // namespace jbig2
}  // namespace pdf
