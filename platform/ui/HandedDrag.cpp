/*
 * Forwards the moves and the end of one handed-over finger to a scroll view held weakly; if that
 * view is gone, the finger still counts as handled.
 */
#include "platform/ui/HandedDrag.h"

#include "platform/ui/ScrollView.h"

namespace ui {

void HandedDrag::give(const Touch& t, Point start, const std::shared_ptr<ScrollView>& to) {
    m_id = t.id;
    m_to = to;
    if (to) to->adoptDrag(t, start);
}

bool HandedDrag::moved(const Touch& t, const TouchEvent& event) {
    if (!holds(t.id)) return false;
    if (auto to = m_to.lock()) to->touchesMoved({t}, event);
    return true;
}

bool HandedDrag::ended(const Touch& t, const TouchEvent& event, bool cancelled) {
    if (!holds(t.id)) return false;
    auto to = m_to.lock();
    // Let go before forwarding, so code run by the scroll view finds no finger held.
    reset();
    if (to) {
        if (cancelled)
            to->touchesCancelled({t}, event);
        else
            to->touchesEnded({t}, event);
    }
    return true;
}

void HandedDrag::reset() {
    m_id = -1;
    m_to.reset();
}

}  // namespace ui
