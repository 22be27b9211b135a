#include "platform/ui/PopupMenu.h"

#include <algorithm>

#include "platform/ui/Application.h"

namespace ui {

PopupMenu::PopupMenu(std::vector<Item> items) : m_items(std::move(items)) {}

void PopupMenu::showFrom(const View& inView, const Rect& anchor) {
    Application* app = Application::current();
    if (!app || m_shown) return;
    const Size screen = app->window().size();
    setFrame(Rect(0, 0, screen.width, screen.height));
    const Rect a = inView.convertRect(anchor, nullptr);
    const double h = kRowHeight * static_cast<double>(m_items.size());
    double x = std::clamp(a.maxX() - kWidth, 4.0, std::max(4.0, screen.width - kWidth - 4));
    double y = a.maxY() + 4;
    if (y + h > screen.height && a.minY() - 4 - h >= 0) y = a.minY() - 4 - h;
    m_menu = Rect(x, y, kWidth, h);
    m_shown = true;
    app->presentMenu(std::static_pointer_cast<PopupMenu>(shared_from_this()));
}

void PopupMenu::close() {
    if (!m_shown) return;
    m_shown = false;
    auto self = shared_from_this();
    removeFromSuperview();
    if (Application* app = Application::current()) app->menuDismissed(*this);
}

void PopupMenu::choose(int index) {
    if (!m_shown) return;
    auto self = shared_from_this();
    close();
    if (index >= 0 && static_cast<size_t>(index) < m_items.size()) m_items[static_cast<size_t>(index)].action();
}

void PopupMenu::draw(Canvas& c) {
    c.setFillColor(m_tint);
    c.beginPath();
    c.addRoundedRect(m_menu, 4);
    c.fillPath();
    TextStyle s;
    s.font = Font::system(15);
    s.color = Color::white();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Rect row(m_menu.x() + 12, m_menu.y() + kRowHeight * double(i), m_menu.width() - 24, kRowHeight);
        s.alignment = m_items[i].alignment;
        const Size ts = c.measureText(m_items[i].title, {row.width(), row.height()}, s);
        c.drawText(m_items[i].title, Rect(row.x(), row.y() + (row.height() - ts.height) / 2, row.width(), ts.height), s);
        if (i + 1 < m_items.size()) {
            c.setStrokeColor(Color::white(0.5));
            c.setLineWidth(0.5);
            c.strokeLine({m_menu.x(), row.maxY()}, {m_menu.maxX(), row.maxY()});
        }
    }
}

void PopupMenu::touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) {
    if (touches.empty()) return;
    const Point p = touches.front().locationIn(*this);
    if (m_menu.contains(p)) {
        choose(static_cast<int>((p.y - m_menu.y()) / kRowHeight));
    } else {
        close();
    }
}

}  // namespace ui
