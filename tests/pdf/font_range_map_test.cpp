// RangeMap: later definitions win over earlier ones, whether the build stays on the sorted
// fast path or moves into the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/range_map.h"

namespace {

using pdf::RangeMap;

// A key maps to base plus its distance from lo: with [20, 29] -> 200, key 25 gives 205. Both ends
// are inclusive, and carve ignores base.
struct Op {
    char kind;  // 'a' add [lo, hi] -> base; 'c' carve [lo, hi]
    uint64_t lo, hi;
    uint32_t base;
};

// Lookup values are int64_t so that -1 stays distinct from every uint32_t result.
struct Case {
    const char* name;
    std::vector<Op> ops;
    // (key, expected value or -1 when unmapped)
    std::vector<std::pair<uint64_t, int64_t>> lookups;
};

TEST(FontRangeMap, LaterDefinitionsWin) {
    // A split must keep the right-hand piece's offset: after key 25 is redefined inside [20, 29]
    // -> 200, key 26 still gives 206 and doesn't restart at 200.
    const std::vector<Case> cases = {
        {"sorted and disjoint", {{'a', 0, 9, 100}, {'a', 20, 29, 200}}, {{0, 100}, {9, 109}, {15, -1}, {25, 205}, {30, -1}}},
        {"carve above everything keeps earlier ranges",
         {{'a', 0, 9, 100}, {'c', 12, 12, 0}, {'a', 20, 29, 200}, {'c', 40, 40, 0}},
         {{5, 105}, {12, -1}, {21, 201}, {40, -1}}},
        {"carve inside a sorted range splits it",
         {{'a', 0, 9, 100}, {'c', 4, 5, 0}, {'a', 20, 20, 7}},
         {{3, 103}, {4, -1}, {5, -1}, {6, 106}, {20, 7}}},
        {"carve at the last key of the prefix", {{'a', 0, 9, 100}, {'c', 9, 9, 0}}, {{8, 108}, {9, -1}}},
        {"overlapping add replaces the overlap",
         {{'a', 0, 9, 100}, {'a', 5, 14, 500}, {'a', 30, 31, 1}},
         {{4, 104}, {5, 500}, {14, 509}, {30, 1}}},
        {"out of order add", {{'a', 20, 29, 200}, {'a', 0, 9, 100}, {'a', 25, 25, 9}}, {{0, 100}, {24, 204}, {25, 9}, {26, 206}}},
    };
    for (const Case& c : cases) {
        RangeMap m;
        // Operations run in listed order, which is what decides the winner where ranges overlap.
        for (const Op& op : c.ops) {
            if (op.kind == 'a') m.add(op.lo, op.hi, op.base);
            else m.carve(op.lo, op.hi);
        }
        // Lookups come only after freeze, once the last add or carve is done.
        m.freeze();
        for (const auto& [key, want] : c.lookups) {
            uint32_t got = 0;
            const bool found = m.find(key, got);
            if (want < 0) EXPECT_FALSE(found) << c.name << ": key " << key;
            else EXPECT_TRUE(found && got == static_cast<uint32_t>(want)) << c.name << ": key " << key << " got " << got;
        }
    }
}

}  // namespace
