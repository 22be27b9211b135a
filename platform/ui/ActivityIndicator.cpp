/*
 * Draws a turning ring of spokes whose brightness depends on a phase that a repeating timer moves
 * on. The timer is also the state: while it exists the view counts as animating, and a second
 * start does nothing.
 */
#include "platform/ui/ActivityIndicator.h"

#include <cmath>

#include "platform/mainloop/MainLoop.h"

namespace ui {

ActivityIndicator::ActivityIndicator(Style style, const Rect& frame) : View(frame), m_style(style) {
    // An empty frame keeps its origin and gets the default side for the style.
    if (frame.isEmpty()) {
        const double side = style == Style::WhiteLarge ? 37 : 20;
        setFrame(Rect(frame.x(), frame.y(), side, side));
    }
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicator::~ActivityIndicator() {
    if (m_timer) m_timer->invalidate();
}

void ActivityIndicator::startAnimating() {
    if (m_timer) return;
    setHidden(false);
    MainLoop* loop = MainLoop::current();
    // Without a main loop the spokes are shown but stand still, and a later start can try again.
    if (!loop) return;
    std::weak_ptr<View> weak = weak_from_this();
    m_timer = loop->scheduleTimer(
        1.0 / 12, true,
        [this] {
            m_phase = (m_phase + 1) % 12;
            setNeedsDisplay();
        },
        weak);
}

void ActivityIndicator::stopAnimating() {
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
    if (m_hidesWhenStopped) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
    m_hidesWhenStopped = on;
    if (!isAnimating()) setHidden(on);
}

void ActivityIndicator::draw(Canvas& c) {
    const Rect b = bounds();
    const double r = std::min(b.width(), b.height()) / 2;
    const Color base = m_style == Style::Gray ? Color::gray(0.4) : Color::white();
    c.setLineWidth(m_style == Style::WhiteLarge ? 4 : 2);
    c.setLineCap(LineCap::Round);
    for (int i = 0; i < 12; ++i) {
        const double a = (i - 3) * M_PI / 6;
        // Age counts steps behind the leading spoke: at phase 3, spoke 3 has age 0 and full alpha,
        // while spoke 4 has age 11 and about 0.21.
        const int age = (m_phase - i + 12) % 12;
        c.setStrokeColor(base.withAlpha(1.0 - age / 14.0));
        c.strokeLine({b.midX() + std::cos(a) * r * 0.45, b.midY() + std::sin(a) * r * 0.45},
                     {b.midX() + std::cos(a) * r * 0.9, b.midY() + std::sin(a) * r * 0.9});
    }
}

}  // namespace ui
