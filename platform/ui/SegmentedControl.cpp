#include "platform/ui/SegmentedControl.h"

#include "platform/ui/TextLayout.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, const Rect& frame)
    : Control(frame), m_items(std::move(items)) {}

void SegmentedControl::setSelectedIndex(int i) {
    if (i < -1 || i >= static_cast<int>(m_items.size())) return;
    m_selected = i;
    setNeedsDisplay();
}

void SegmentedControl::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    int chosen = -1;
    for (const auto& t : touches) {
        const Point p = t.locationIn(*this);
        if (tracking() && pointInside(p) && !m_items.empty())
            chosen = static_cast<int>(p.x / (bounds().width() / static_cast<double>(m_items.size())));
    }
    Control::touchesEnded(touches, event);
    if (chosen >= 0 && chosen < static_cast<int>(m_items.size()) && chosen != m_selected) {
        m_selected = chosen;
        setNeedsDisplay();
        sendActions(ControlEvent::ValueChanged);
    }
}

void SegmentedControl::draw(Canvas& c) {
    const Rect b = bounds().insetBy(0.5, 0.5);
    if (m_items.empty()) return;
    const double w = b.width() / static_cast<double>(m_items.size());
    c.save();
    c.beginPath();
    c.addRoundedRect(b, 4);
    c.clipPath();
    TextStyle s;
    s.font = Font::system(13);
    s.alignment = TextAlignment::Center;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Rect seg(b.x() + w * double(i), b.y(), w, b.height());
        const bool on = static_cast<int>(i) == m_selected;
        if (on) {
            c.setFillColor(m_tint);
            c.fillRect(seg);
        }
        s.color = on ? Color::white() : m_tint;
        const TextStyle f = TextLayout::fitted(m_items[i], {w - 4, b.height()}, s);
        const Size m = c.measureText(m_items[i], {w - 4, b.height()}, f);
        c.drawText(m_items[i], Rect(seg.x() + 2, seg.y() + (seg.height() - m.height) / 2, w - 4, m.height), f);
        if (i > 0) {
            c.setFillColor(m_tint);
            c.fillRect(Rect(seg.x() - 0.5, b.y(), 1, b.height()));
        }
    }
    c.restore();
    c.setStrokeColor(m_tint);
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect(b, 4);
    c.strokePath();
}

}  // namespace ui
