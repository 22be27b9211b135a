/*
 * Draws a row of dots and keeps the current page within the page count. Taps and arrow keys both
 * go through step(), which sends value-changed only when the page really moves; the setters change
 * the page without sending it.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int n) {
    m_pages = std::max(0, n);
    // Going from 5 pages to 2 moves page 4 to page 1; with no pages the current page is 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int p) {
    m_current = std::clamp(p, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    // Stays 0 when no tracked touch ends inside, and step(0) does nothing.
    int by = 0;
    for (const auto& t : touches) {
        const Point p = t.locationIn(*this);
        if (tracking() && pointInside(p)) by = p.x < bounds().midX() ? -1 : 1;
    }
    // The direction is worked out before the base class handles the end of the touch, because it
    // depends on tracking().
    Control::touchesEnded(touches, event);
    step(by);
}

void PageControl::step(int by) {
    const int next = std::clamp(m_current + by, 0, std::max(0, m_pages - 1));
    if (by != 0 && next != m_current) {
        m_current = next;
        setNeedsDisplay();
        sendActions(ControlEvent::ValueChanged);
    }
}

bool PageControl::takesKeyFocus() const { return m_pages > 1; }

bool PageControl::keyDown(Key key, unsigned mods) {
    if (mods != ModNone || (key != Key::Left && key != Key::Right)) return false;
    step(key == Key::Left ? -1 : 1);
    // The key counts as used even at the first or last page, where nothing moves.
    return true;
}

void PageControl::draw(Canvas& c) {
    if (m_pages <= 0 || (m_hidesForSingle && m_pages == 1)) return;
    const double d = 7, gap = 9;
    // Three dots take 3 * 7 + 2 * 9 = 39 points, so the first starts 19.5 left of the middle.
    const double total = m_pages * d + (m_pages - 1) * gap;
    double x = bounds().midX() - total / 2;
    const double y = bounds().midY() - d / 2;
    for (int i = 0; i < m_pages; ++i, x += d + gap) {
        c.setFillColor(i == m_current ? Color::white() : Color::white(0.4));
        c.fillEllipse(Rect(x, y, d, d));
    }
}

}  // namespace ui
