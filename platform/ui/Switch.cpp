/*
 * Keeps an on/off state, flips it on a tap or a key press, and draws it as a rounded track with a
 * round knob. Both ways of flipping send ValueChanged after the state has changed, so a handler
 * reads the new value.
 */
#include "platform/ui/Switch.h"

namespace ui {

Switch::Switch(const Rect& frame) : Control(frame) {}

void Switch::setOn(bool on) {
    if (on == m_on) return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    // Worked out before the base class gets the touches, because handling them there may end the
    // tracking.
    bool inside = false;
    for (const auto& t : touches)
        if (tracking() && pointInside(t.locationIn(*this))) inside = true;
    if (inside) {
        m_on = !m_on;
        setNeedsDisplay();
    }
    Control::touchesEnded(touches, event);
    if (inside) sendActions(ControlEvent::ValueChanged);
}

void Switch::pressByKey() {
    if (!enabled()) return;
    // Keeps the switch alive to the end of the method even if an action drops the last other
    // reference to it.
    auto self = weak_from_this().lock();
    m_on = !m_on;
    setNeedsDisplay();
    Control::pressByKey();
    sendActions(ControlEvent::ValueChanged);
}

void Switch::draw(Canvas& c) {
    const Rect b = bounds();
    const double r = b.height() / 2;
    c.setFillColor(m_on ? m_tint : Color::gray(0.88));
    c.beginPath();
    c.addRoundedRect(b, r);
    c.fillPath();
    const double d = b.height() - 4;
    // In the default 51 by 31 frame the knob is 27 wide and starts at 2 when off, at 51 - 27 - 2 =
    // 22 when on.
    const double x = m_on ? b.maxX() - d - 2 : b.x() + 2;
    c.setFillColor(Color::white());
    c.fillEllipse(Rect(x, b.y() + 2, d, d));
    c.setStrokeColor(Color::gray(0.75));
    c.setLineWidth(0.5);
    c.strokeEllipse(Rect(x, b.y() + 2, d, d));
}

}  // namespace ui
