// Extents along a line or across a page, united: the stacking test of the line stage, the column
// cuts of the reading order and the cell tests of tables all ask what part of an axis is covered.
#pragma once
#include <utility>
#include <vector>

namespace pdf::text {

using Interval = std::pair<float, float>;
using Coverage = std::vector<Interval>;  // sorted, disjoint

// The union of extents in any order.
Coverage coverageOf(std::vector<Interval> extents);

// The union of two coverages (each sorted and disjoint).
Coverage unite(const Coverage& a, const Coverage& b);

// Whether [s0, s1) overlaps the coverage. O(log n).
bool overlaps(const Coverage& cov, float s0, float s1);

}  // namespace pdf::text
