/*
 * Remembers the last place of up to two fingers and reports how a move event changes them. The
 * stored places are updated first and then compared with a copy taken before: one finger yields a
 * pan, two yield a zoom factor and a pan of their middle. Ended and cancelled touches both just
 * drop their fingers, so a finger left behind goes on from its own last place.
 */
#include "platform/picker/PanPinchView.h"

#include <cmath>
#include <iterator>

namespace ui {

namespace {

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The smallest finger distance a zoom is measured from: fingers closer than
// this would turn a tremble into a jump.
constexpr double kMinPinchDistance = 8;

}  // namespace

void PanPinchView::touchesBegan(const std::vector<Touch>& touches, const TouchEvent&) {
    for (const Touch& t : touches)
        if (m_fingers.size() < 2) m_fingers[t.id] = t.locationIn(*this);
}

void PanPinchView::touchesMoved(const std::vector<Touch>& touches, const TouchEvent&) {
    if (m_fingers.empty()) return;
    // The map is sorted by touch id, so first and second mean the same fingers in this copy and in
    // the updated map.
    const std::map<int, Point> before = m_fingers;
    bool moved = false;
    for (const Touch& t : touches) {
        auto it = m_fingers.find(t.id);
        if (it == m_fingers.end()) continue;
        const Point p = t.locationIn(*this);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        it->second = p;
        moved = true;
    }
    if (!moved) return;
    if (m_fingers.size() == 1) {
        const Point a = before.begin()->second, b = m_fingers.begin()->second;
        if (onPan) onPan(b.x - a.x, b.y - a.y);
        return;
    }
    const Point a0 = before.begin()->second, b0 = std::next(before.begin())->second;
    const Point a1 = m_fingers.begin()->second, b1 = std::next(m_fingers.begin())->second;
    const double d0 = Distance(a0, b0), d1 = Distance(a1, b1);
    // Each factor is relative to the event before: fingers going from 100 to 150 points apart
    // report 1.5, and a caller multiplies the factors up.
    if (onPinch && d0 >= kMinPinchDistance && d1 >= kMinPinchDistance) onPinch(d1 / d0);
    const double dx = ((a1.x + b1.x) - (a0.x + b0.x)) / 2, dy = ((a1.y + b1.y) - (a0.y + b0.y)) / 2;
    if (onPan && (dx != 0 || dy != 0)) onPan(dx, dy);
}

void PanPinchView::lift(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) m_fingers.erase(t.id);
}

void PanPinchView::touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) { lift(touches); }

void PanPinchView::touchesCancelled(const std::vector<Touch>& touches, const TouchEvent&) { lift(touches); }

}  // namespace ui
