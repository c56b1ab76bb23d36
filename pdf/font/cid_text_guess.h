// Whether the CIDs of one shown string, read as Unicode code points, look like text.
// Used only for non-embedded Identity fonts with no other Unicode source: their CIDs are
// sometimes Unicode (a viewer draws them from a system font by character) and sometimes the
// glyph ids of a font the producer had, which read as Unicode give a scatter of scripts.
#pragma once
#include <cstdint>
#include <vector>

namespace pdf {

bool cidsLookLikeText(const std::vector<uint32_t>& cids);

}  // namespace pdf
