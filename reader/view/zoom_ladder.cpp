#include "view/zoom_ladder.h"

#include <iterator>

namespace reader {
namespace {

// A zoom within this fraction of a step counts as on it: a fitted 99.9 % steps up to 125 %,
// not to 100 %, which would look like nothing happened.
constexpr float kOnStepFraction = 0.01f;

}  // namespace

float zoomLadderStep(float percent, bool up) {
    if (up) {
        for (float step : kZoomLadder)
            if (step > percent * (1 + kOnStepFraction)) return step;
        return kZoomLadder[std::size(kZoomLadder) - 1];
    }
    for (auto it = std::rbegin(kZoomLadder); it != std::rend(kZoomLadder); ++it)
        if (*it < percent * (1 - kOnStepFraction)) return *it;
    return kZoomLadder[0];
}

}  // namespace reader
