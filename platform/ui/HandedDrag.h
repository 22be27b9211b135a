#pragma once

#include <memory>

#include "platform/ui/Point.h"
#include "platform/ui/Touch.h"

namespace ui {

class ScrollView;

// A finger that a view gave up to an enclosing scroll view once it moved
// past the slop (a table inside a pager, a field inside a form): the window
// still reports the finger to the view that took it, which passes its later
// moves and its end on through this.
class HandedDrag {
public:
    // The scroll view takes the finger over as if it had followed it from
    // `start` (window points).
    void give(const Touch& t, Point start, const std::shared_ptr<ScrollView>& to);
    bool holds(int touchId) const { return m_id >= 0 && touchId == m_id; }
    // Passes a move of the handed finger on; false for another finger.
    bool moved(const Touch& t, const TouchEvent& event);
    // Passes the end of the handed finger on and lets it go; false for another finger.
    bool ended(const Touch& t, const TouchEvent& event, bool cancelled);
    void reset();

private:
    int m_id = -1;
    std::weak_ptr<ScrollView> m_to;
};

}  // namespace ui
