/*
 * Draws a row of segments with the selected one filled, and changes the selection by taps and
 * keys. segmentWidths is the shared layout: segmentAt and draw both call it with the bounds inset
 * by half a point, so a tap finds the segment drawn under it. Taps and keys store the new index
 * before they send value-changed, so a handler reads the new selection.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextLayout.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, const Rect& frame)
    : Control(frame), m_items(std::move(items)) {}

void SegmentedControl::setSelectedIndex(int i) {
    // An index out of range leaves the selection as it was.
    if (i < -1 || i >= static_cast<int>(m_items.size())) return;
    m_selected = i;
    setNeedsDisplay();
}

TextStyle SegmentedControl::itemStyle() {
    TextStyle s;
    s.font = Font::system(13);
    s.alignment = TextAlignment::Center;
    return s;
}

std::vector<double> SegmentedControl::segmentWidths(double width) const {
    const size_t n = m_items.size();
    std::vector<double> out(n, n ? width / static_cast<double>(n) : 0);
    if (n == 0) return out;
    // Equal shares while every word reads whole in its share; else each
    // segment gets what its word needs and the rest is shared out evenly, so
    // that a long word does not shrink beside short ones.
    const TextStyle s = itemStyle();
    std::vector<double> need(n);
    double total = 0;
    bool equalFits = true;
    for (size_t i = 0; i < n; ++i) {
        // Measured on a practically endless line and rounded up, so that a fraction of a point
        // does not cut the word.
        need[i] = std::ceil(TextLayout::measure(m_items[i], {1e7, 1e7}, s).width) + 2 * kTextInset;
        total += need[i];
        if (need[i] > out[i]) equalFits = false;
    }
    // For needs of 120 and 40 in a width of 200, the share of 100 is too small for the first, so
    // the spare 40 is split and the widths are 140 and 60. Needs that exceed the width together
    // fall back to equal shares, and draw fits the words to them.
    if (equalFits || total > width) return out;
    const double spare = (width - total) / static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) out[i] = need[i] + spare;
    return out;
}

// An x left of the row gives the first segment and one past its end the last; with no items the
// answer is -1.
int SegmentedControl::segmentAt(double x) const {
    const Rect b = bounds().insetBy(0.5, 0.5);
    const std::vector<double> widths = segmentWidths(b.width());
    double left = b.x();
    for (size_t i = 0; i < widths.size(); ++i) {
        left += widths[i];
        if (x < left) return static_cast<int>(i);
    }
    return static_cast<int>(widths.size()) - 1;
}

void SegmentedControl::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    int chosen = -1;
    for (const auto& t : touches) {
        const Point p = t.locationIn(*this);
        if (tracking() && pointInside(p) && !m_items.empty()) chosen = segmentAt(p.x);
    }
    Control::touchesEnded(touches, event);
    if (chosen >= 0 && chosen < static_cast<int>(m_items.size()) && chosen != m_selected) {
        m_selected = chosen;
        setNeedsDisplay();
        sendActions(ControlEvent::ValueChanged);
    }
}

void SegmentedControl::pressByKey() {
    if (!enabled() || m_items.empty()) return;
    // With nothing selected, -1 + 1 gives the first segment. A lone segment selects itself again
    // and still sends value-changed.
    m_selected = (m_selected + 1) % static_cast<int>(m_items.size());
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
}

bool SegmentedControl::keyDown(Key key, unsigned mods) {
    if (mods != ModNone || (key != Key::Left && key != Key::Right)) return false;
    const int n = static_cast<int>(m_items.size());
    if (!enabled() || n == 0) return true;
    // With nothing selected, Left gives -2 and Right gives 0, so either one selects the first
    // segment.
    const int next = std::clamp(m_selected + (key == Key::Left ? -1 : 1), 0, n - 1);
    if (next != m_selected) {
        m_selected = next;
        setNeedsDisplay();
        sendActions(ControlEvent::ValueChanged);
    }
    return true;
}

void SegmentedControl::draw(Canvas& c) {
    // The half point keeps the outline, 1 point wide and centred on this edge, inside the bounds.
    const Rect b = bounds().insetBy(0.5, 0.5);
    if (m_items.empty()) return;
    const std::vector<double> widths = segmentWidths(b.width());
    c.save();
    c.beginPath();
    c.addRoundedRect(b, 4);
    c.clipPath();
    TextStyle s = itemStyle();
    double left = b.x();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const double w = widths[i];
        const Rect seg(left, b.y(), w, b.height());
        left += w;
        const bool on = static_cast<int>(i) == m_selected;
        if (on) {
            c.setFillColor(m_tint);
            c.fillRect(seg);
        }
        s.color = on ? Color::white() : m_tint;
        const double room = w - 2 * kTextInset;
        const TextStyle f = TextLayout::fitted(m_items[i], {room, b.height()}, s);
        const Size m = c.measureText(m_items[i], {room, b.height()}, f);
        c.drawText(m_items[i], Rect(seg.x() + kTextInset, seg.y() + (seg.height() - m.height) / 2, room, m.height), f);
        // Drawn by the segment on its right, after that segment's fill, which would otherwise
        // cover half of the line.
        if (i > 0) {
            c.setFillColor(m_tint);
            c.fillRect(Rect(seg.x() - 0.5, b.y(), 1, b.height()));
        }
    }
    // Ends the clip that rounds the corners of the fill; under it the outline would lose its outer
    // half.
    c.restore();
    c.setStrokeColor(m_tint);
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect(b, 4);
    c.strokePath();
}

}  // namespace ui
