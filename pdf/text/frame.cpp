#include "text/frame.h"

#include <cmath>

#include "text/thresholds.h"

namespace pdf::text {

Frame frameOf(const Glyph& g) {
    if (g.dirX == 1 && g.dirY == 0 && !g.vertical) return Frame{};  // the common case, no trigonometry
    float dx = g.dirX, dy = g.dirY;
    float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        dx = 1;
        dy = 0;
    } else {
        dx /= len;
        dy /= len;
    }
    // A vertical glyph's baseline vector points across its column (text space x); rotate it a
    // quarter turn clockwise (y down) to get the flow. An interpreter that already reports the
    // flow gives a vector that is mostly vertical: keep it.
    if (g.vertical && std::fabs(dy) < std::fabs(dx)) {
        float rx = -dy, ry = dx;
        dx = rx;
        dy = ry;
    }
    Frame f;
    f.ux = dx;
    f.uy = dy;
    constexpr float kPi = 3.14159265358979f;
    float deg = std::atan2(dy, dx) * 180.0f / kPi;
    int steps = static_cast<int>(std::lround(360.0f / kDirectionStepDegrees));
    int k = static_cast<int>(std::lround(deg / kDirectionStepDegrees));
    f.key = ((k % steps) + steps) % steps;
    return f;
}

int directionKey(float dx, float dy) {
    Glyph g;
    g.dirX = dx;
    g.dirY = dy;
    return frameOf(g).key;
}

}  // namespace pdf::text
