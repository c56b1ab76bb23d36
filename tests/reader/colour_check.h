// Pixel colour checks for drawn pages.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

// Each channel within `margin` of the colour expected (fractions of 255 round either way).
inline void expectColourNear(COLORREF got, COLORREF want, int margin = 2) {
    EXPECT_NEAR(GetRValue(got), GetRValue(want), margin);
    EXPECT_NEAR(GetGValue(got), GetGValue(want), margin);
    EXPECT_NEAR(GetBValue(got), GetBValue(want), margin);
}
