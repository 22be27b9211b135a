/*
 * Turns the touches of one finger into highlight changes and actions. A press records the finger's
 * id and start point; moves then update the highlight or hand the finger to an enclosing scroll
 * view, and its end or cancel clears the id before the closing action is sent. The state setters
 * call stateChanged() only on a real change.
 */
#include "platform/ui/Control.h"

#include <cmath>

#include "platform/ui/ScrollView.h"

namespace ui {

void Control::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    stateChanged();
}

void Control::setSelected(bool on) {
    if (on == m_selected) return;
    m_selected = on;
    stateChanged();
}

void Control::setHighlighted(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    stateChanged();
}

unsigned Control::state() const {
    unsigned s = StateNormal;
    if (m_highlighted) s |= StateHighlighted;
    if (!m_enabled) s |= StateDisabled;
    if (m_selected) s |= StateSelected;
    return s;
}

void Control::addAction(ControlEvent event, Action action) { m_actions.emplace_back(event, std::move(action)); }

void Control::sendActions(ControlEvent event) {
    auto self = weak_from_this().lock();  // an action may remove the control
    // Iterates over a copy, because an action may add or remove actions and so invalidate
    // iterators into m_actions.
    const auto actions = m_actions;
    for (const auto& [e, a] : actions)
        if (e == event) a();
}

void Control::pressByKey() {
    if (!m_enabled) return;
    auto self = weak_from_this().lock();
    sendActions(ControlEvent::TouchDown);
    sendActions(ControlEvent::TouchUpInside);
}

std::shared_ptr<View> Control::hitTest(Point p) {
    if (!m_enabled) return nullptr;
    return View::hitTest(p);
}

void Control::touchesBegan(const std::vector<Touch>& touches, const TouchEvent&) {
    // A second finger is ignored while one is tracked; -1 means none is.
    if (m_trackingId >= 0 || touches.empty()) return;
    m_trackingId = touches.front().id;
    m_trackStart = touches.front().location;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) {
    for (const auto& t : touches) {
        if (m_handed.moved(t, event) || t.id != m_trackingId) continue;
        const Point d = t.location - m_trackStart;
        if (std::hypot(d.x, d.y) >= ScrollView::kDragSlop) {
            // The longer axis picks the direction: a move of (3, 12) passes false. If no scroll
            // view takes the finger, the control goes on tracking it.
            if (auto s = ScrollView::nearestFreeToScroll(*this, std::fabs(d.x) > std::fabs(d.y))) {
                m_trackingId = -1;
                setHighlighted(false);
                sendActions(ControlEvent::TouchCancel);
                m_handed.give(t, m_trackStart, s);
                continue;
            }
        }
        setHighlighted(pointInside(t.locationIn(*this)));
    }
}

void Control::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    for (const auto& t : touches) {
        if (m_handed.ended(t, event, false)) continue;
        if (t.id != m_trackingId) continue;
        // Cleared before the actions run, so they find the control ready for a new touch.
        m_trackingId = -1;
        setHighlighted(false);
        // Without a window the release counts as outside.
        const bool inside = window() && pointInside(t.locationIn(*this));
        sendActions(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    }
}

void Control::touchesCancelled(const std::vector<Touch>& touches, const TouchEvent& event) {
    for (const auto& t : touches) {
        if (m_handed.ended(t, event, true)) continue;
        if (t.id != m_trackingId) continue;
        m_trackingId = -1;
        setHighlighted(false);
        sendActions(ControlEvent::TouchCancel);
    }
}

}  // namespace ui
