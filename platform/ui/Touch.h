#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Point.h"

namespace ui {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger. Locations are in window points; locationIn converts.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
    Point previousLocation;
    int tapCount = 1;
    double timestamp = 0;
    std::weak_ptr<View> view;  // the view that took the touch when it began

    Point locationIn(const View& v) const;
    Point previousLocationIn(const View& v) const;
};

// The touches that changed in this delivery, and every finger down.
struct TouchEvent {
    double timestamp = 0;
    std::vector<Touch> allTouches;
};

}  // namespace ui
