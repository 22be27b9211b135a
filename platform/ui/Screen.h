#pragma once

#include "platform/ui/Size.h"

namespace ui {

// The phone's screen: 320 x 568 points at two pixels per point, with a
// status bar of 20 points.
struct Screen {
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 568;
    static constexpr double kScale = 2;
    static constexpr double kStatusBarHeight = 20;
    static Size size() { return {kWidth, kHeight}; }
};

}  // namespace ui
