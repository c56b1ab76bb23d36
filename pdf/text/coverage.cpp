/*
 * Intervals are sorted by start and then united in a single pass, and the sorted, disjoint result
 * is what lets the overlap query use a binary search.
 */
#include "text/coverage.h"

#include <algorithm>
#include <iterator>

namespace pdf::text {
namespace {

// Touching intervals merge too: {0,2}, {2,5}, {7,8} gives {0,5}, {7,8}.
Coverage fold(const std::vector<Interval>& sorted) {
    Coverage out;
    for (const Interval& iv : sorted) {
        if (!out.empty() && iv.first <= out.back().second)
            out.back().second = std::max(out.back().second, iv.second);
        else
            out.push_back(iv);
    }
    return out;
}

}  // namespace

Coverage coverageOf(std::vector<Interval> extents) {
    std::sort(extents.begin(), extents.end());
    return fold(extents);
}

Coverage unite(const Coverage& a, const Coverage& b) {
    std::vector<Interval> all;
    all.reserve(a.size() + b.size());
    // Both inputs are already sorted, so merging keeps the order fold needs without another sort.
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
    return fold(all);
}

bool overlaps(const Coverage& cov, float s0, float s1) {
    // The first interval that ends after s0; it overlaps when it starts before s1.
    auto it = std::upper_bound(cov.begin(), cov.end(), s0, [](float x, const Interval& iv) { return x < iv.second; });
    return it != cov.end() && it->first < s1;
}

}  // namespace pdf::text
