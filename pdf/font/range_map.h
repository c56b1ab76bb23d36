// An interval map from integer keys to values that step with the key (code -> CID, code -> code point).
// Built with "later definition wins" semantics, then frozen into a sorted vector for O(log n) lookups.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace pdf {

class RangeMap {
public:
    struct Range {
        uint64_t lo, hi;   // inclusive
        uint32_t base;     // value at lo; the value at k is base + (k - lo)
    };

    // Maps [lo, hi] to base, base+1, ...; replaces what earlier calls mapped in that span.
    void add(uint64_t lo, uint64_t hi, uint32_t base) {
        if (hi < lo) return;
        // Tables arrive mostly sorted and disjoint (the compiled CMaps always): append those
        // without touching the tree; the first out-of-order range moves everything into it.
        if (building_.empty() && (sorted_.empty() || lo > sorted_.back().hi)) {
            sorted_.push_back(Range{lo, hi, base});
            return;
        }
        spill();
        carve(lo, hi);
        building_[lo] = Range{lo, hi, base};
    }

    // Removes [lo, hi] from the map, splitting ranges that cross its ends.
    void carve(uint64_t lo, uint64_t hi) {
        // Everything mapped so far lies below lo: nothing to remove, and the sorted prefix can
        // stay out of the tree (a ToUnicode table's strings interleave with its ranges).
        if (building_.empty() && (sorted_.empty() || lo > sorted_.back().hi)) return;
        spill();
        auto it = building_.upper_bound(lo);
        if (it != building_.begin()) --it;
        while (it != building_.end() && it->second.lo <= hi) {
            Range r = it->second;
            if (r.hi < lo) { ++it; continue; }
            it = building_.erase(it);
            if (r.lo < lo) building_[r.lo] = Range{r.lo, lo - 1, r.base};
            if (r.hi > hi) {
                building_[hi + 1] = Range{hi + 1, r.hi, static_cast<uint32_t>(r.base + (hi + 1 - r.lo))};
                break;
            }
        }
    }

    // Moves the build-time map into the lookup vector. Further add() calls start a new build.
    void freeze() {
        if (building_.empty()) {
            ranges_.swap(sorted_);
            sorted_.clear();
            return;
        }
        spill();
        ranges_.clear();
        ranges_.reserve(building_.size());
        for (auto& kv : building_) ranges_.push_back(kv.second);
        building_.clear();
    }

    bool find(uint64_t key, uint32_t& value) const {
        auto it = std::upper_bound(ranges_.begin(), ranges_.end(), key,
                                   [](uint64_t k, const Range& r) { return k < r.lo; });
        if (it == ranges_.begin()) return false;
        --it;
        if (key > it->hi) return false;
        value = static_cast<uint32_t>(it->base + (key - it->lo));
        return true;
    }

    bool empty() const { return ranges_.empty() && building_.empty() && sorted_.empty(); }
    const std::vector<Range>& ranges() const { return ranges_; }

private:
    void spill() {
        for (const Range& r : sorted_) building_.emplace_hint(building_.end(), r.lo, r);
        sorted_.clear();
    }

    std::vector<Range> sorted_;             // in-order prefix of the build
    std::map<uint64_t, Range> building_;
    std::vector<Range> ranges_;
};

}  // namespace pdf
