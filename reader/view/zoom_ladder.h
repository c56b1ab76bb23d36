// The zoom percentages the zoom keys step through.
#pragma once

namespace reader {

// Each step up is about a quarter to a half more than the one before, as a reader expects.
constexpr float kZoomLadder[] = {8.33f, 12.5f, 25, 33.33f, 50, 66.67f, 75, 100, 125, 150, 200,
                                 300,   400,   600, 800,  1200, 1600, 2400, 3200, 6400};

// The ladder's next percentage above (up) or below percent; a zoom between two steps goes to the
// nearer step in that direction, and the ends of the ladder hold.
float zoomLadderStep(float percent, bool up);

}  // namespace reader
