/*
 * Shows a list of items over the window, near an anchor, and runs the action of the one chosen.
 * The view covers the whole window while m_menu is the visible box within it, so a tap beside the
 * box also arrives here and closes the menu. Drag, wheel and keyboard all scroll through
 * setScrollOffset(), which keeps the offset in range, and rowRect() turns that offset into the
 * place of a row for drawing and for the focus ring. Taps and keys both end in choose(), which
 * closes the menu before it runs the action.
 */
#include "platform/ui/PopupMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/TextLayout.h"

namespace ui {

PopupMenu::PopupMenu(std::vector<Item> items) : m_items(std::move(items)) {}

void PopupMenu::showFrom(const View& inView, const Rect& anchor) {
    Application* app = Application::current();
    // A menu that is already up stays as it is; it must be closed before it can be placed anew.
    if (!app || m_shown) return;
    const Size screen = app->window().size();
    setFrame(Rect(0, 0, screen.width, screen.height));
    const Rect a = inView.convertRect(anchor, nullptr);
    // At most the window's height less the margins: a taller menu scrolls.
    const double room = std::max(kRowHeight, screen.height - 2 * kMargin);
    const double h = std::min(contentHeight(), room);
    // As wide as its longest item needs, so that every item reads at the
    // menu's own size; never wider than the window allows.
    const double w = std::min(itemsWidth(), std::max(kWidth, screen.width - 2 * kMargin));
    // The right edges of menu and anchor line up unless that would break a side margin. The inner
    // max keeps the upper limit from falling below the lower one, which std::clamp requires.
    const double x = std::clamp(a.maxX() - w, kMargin, std::max(kMargin, screen.width - w - kMargin));
    double y = a.maxY() + kMargin;
    if (y + h > screen.height - kMargin) {
        const double above = a.minY() - kMargin - h;
        // Above the anchor when it fits there; else as low as the window
        // allows, over the anchor's lower part (an anchor as tall as the
        // table it names leaves no room on either side).
        y = above >= kMargin ? above : screen.height - kMargin - h;
    }
    // In a window too short for the menu and both margins, the top margin wins.
    y = std::clamp(y, kMargin, std::max(kMargin, screen.height - kMargin - h));
    m_menu = Rect(x, y, w, h);
    m_offset = 0;
    m_down = m_dragging = false;
    m_keyItem = -1;
    // All state of the last showing is reset before the menu is presented, so it opens unscrolled
    // and with no item lit.
    m_shown = true;
    app->presentMenu(std::static_pointer_cast<PopupMenu>(shared_from_this()));
}

TextStyle PopupMenu::itemStyle() {
    TextStyle s;
    s.font = Font::system(15);
    s.color = Color::white();
    return s;
}

double PopupMenu::itemsWidth() const {
    double w = kWidth;
    const TextStyle s = itemStyle();
    // The limit of 1e7 leaves a title room for its full width, and rounding up keeps a fraction of
    // a point from making the row too narrow for it.
    for (const Item& item : m_items)
        w = std::max(w, std::ceil(TextLayout::measure(item.title, {1e7, 1e7}, s).width) + 2 * kTextInset);
    return w;
}

Rect PopupMenu::rowRect(int index) const {
    // Rows move up as the offset grows, so a row scrolled out at the top has a y less than the
    // menu's.
    return Rect(m_menu.x(), m_menu.y() + kRowHeight * double(index) - m_offset, m_menu.width(), kRowHeight);
}

double PopupMenu::maxScrollOffset() const { return std::max(0.0, contentHeight() - m_menu.height()); }

void PopupMenu::setScrollOffset(double offset) {
    // A NaN would pass through std::clamp unchanged, so any non-finite offset becomes 0 first.
    const double o = std::clamp(std::isfinite(offset) ? offset : 0.0, 0.0, maxScrollOffset());
    if (o == m_offset) return;
    m_offset = o;
    setNeedsDisplay();
}

bool PopupMenu::wheelScroll(double points) {
    // A drag counts from the offset at which the finger went down, so a wheel step in between
    // would be undone by the next move.
    if (m_down) return false;
    const double before = m_offset;
    setScrollOffset(m_offset + points);
    // Answers false when the menu is already at that end or has nothing to scroll.
    return m_offset != before;
}

void PopupMenu::scrollRowToVisible(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return;
    // Scrolls by just the hidden part: a row that ends 12 points below the menu moves the offset
    // by 12.
    const Rect r = rowRect(index);
    if (r.minY() < m_menu.minY())
        setScrollOffset(m_offset - (m_menu.minY() - r.minY()));
    else if (r.maxY() > m_menu.maxY())
        setScrollOffset(m_offset + (r.maxY() - m_menu.maxY()));
}

void PopupMenu::setKeyItem(int index) {
    const int n = static_cast<int>(m_items.size());
    // An index of -1 means no item; others are brought into the list.
    m_keyItem = n == 0 ? -1 : std::clamp(index, -1, n - 1);
    if (m_keyItem >= 0) scrollRowToVisible(m_keyItem);
    setNeedsDisplay();
}

bool PopupMenu::keyDown(Key key, unsigned mods) {
    // Chords with Ctrl are left to the caller.
    if (mods & ModCtrl) return false;
    const int n = static_cast<int>(m_items.size());
    const bool back = key == Key::Up || (key == Key::Tab && (mods & ModShift));
    const bool on = key == Key::Down || (key == Key::Tab && !(mods & ModShift));
    // The choice wraps round. With three items, Down from 2 gives 3 % 3 = 0, and Up from 0 gives
    // (-1 % 3 + 3) % 3 = 2; n is added because the remainder of -1 is negative in C++.
    if (back || on) {
        if (n == 0) return true;
        // From no item, Down goes to the first and Up to the last.
        if (m_keyItem < 0) setKeyItem(on ? 0 : n - 1);
        else setKeyItem(((m_keyItem + (on ? 1 : -1)) % n + n) % n);
        return true;
    }
    switch (key) {
        case Key::Home: setKeyItem(0); return true;
        // In an empty menu this passes -1, which leaves no item chosen.
        case Key::End: setKeyItem(n - 1); return true;
        case Key::Return:
        case Key::Space:
            // With no item chosen the key is reported as unused.
            if (m_keyItem < 0) return false;
            choose(m_keyItem);
            return true;
        case Key::Escape: close(); return true;
        default: return false;
    }
}

Rect PopupMenu::keyFocusRect() const {
    if (m_keyItem < 0) return {};
    // The ring stays inside the menu, round the part of the item that shows.
    return rowRect(m_keyItem).intersection(m_menu).insetBy(2, 2);
}

void PopupMenu::close() {
    if (!m_shown) return;
    // Cleared first, so a second close() on the way out returns at once.
    m_shown = false;
    // Leaving the superview may drop the last reference; this one keeps the object alive for
    // menuDismissed().
    auto self = shared_from_this();
    removeFromSuperview();
    if (Application* app = Application::current()) app->menuDismissed(*this);
}

void PopupMenu::choose(int index) {
    if (!m_shown) return;
    // Keeps the items alive until the action returns. As the menu is closed by then, the action
    // may show it again.
    auto self = shared_from_this();
    close();
    if (index >= 0 && static_cast<size_t>(index) < m_items.size()) m_items[static_cast<size_t>(index)].action();
}

void PopupMenu::draw(Canvas& c) {
    c.setFillColor(m_tint);
    c.beginPath();
    c.addRoundedRect(m_menu, 4);
    c.fillPath();
    c.save();
    c.clipRect(m_menu);
    TextStyle s = itemStyle();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Rect r = rowRect(static_cast<int>(i));
        // Rows wholly outside the box are skipped; one that shows in part is drawn and cut by the
        // clip.
        if (r.maxY() < m_menu.minY() || r.minY() > m_menu.maxY()) continue;
        if (static_cast<int>(i) == m_keyItem) {
            // The item the keyboard is on, lit besides its ring.
            c.setFillColor(Color::white(0.25));
            c.fillRect(r);
        }
        const Rect row(r.x() + kTextInset, r.y(), r.width() - 2 * kTextInset, kRowHeight);
        s.alignment = m_items[i].alignment;
        const TextStyle f = TextLayout::fitted(m_items[i].title, {row.width(), row.height()}, s);
        const Size ts = c.measureText(m_items[i].title, {row.width(), row.height()}, f);
        c.drawText(m_items[i].title, Rect(row.x(), row.y() + (row.height() - ts.height) / 2, row.width(), ts.height), f);
        // The line goes between rows, so the last row has none.
        if (i + 1 < m_items.size()) {
            c.setStrokeColor(Color::white(0.5));
            c.setLineWidth(0.5);
            c.strokeLine({m_menu.x(), row.maxY()}, {m_menu.maxX(), row.maxY()});
        }
    }
    c.restore();
    // A scrolling menu shows where its rows are: a thin bar at its right edge.
    const double max = maxScrollOffset();
    if (max > 0) {
        const double total = contentHeight();
        // A box 200 high over 400 points of rows gets a bar of 100, and at the largest offset the
        // bar starts 100 down, flush with the bottom. The minimum of 20 keeps it visible in a very
        // long list.
        const double barH = std::max(20.0, m_menu.height() * m_menu.height() / total);
        const double barY = m_menu.y() + (m_menu.height() - barH) * (m_offset / max);
        c.setFillColor(Color::white(0.6));
        c.beginPath();
        c.addRoundedRect(Rect(m_menu.maxX() - 5, barY + 2, 3, barH - 4), 1.5);
        c.fillPath();
    }
}

void PopupMenu::touchesBegan(const std::vector<Touch>& touches, const TouchEvent&) {
    if (touches.empty()) return;
    m_down = true;
    m_dragging = false;
    m_downAt = touches.front().locationIn(*this);
    // Moves are measured from this offset and the point of the press, not from the last move, so
    // the rows return with the finger: pressed at offset 50, a finger 20 points higher gives 70.
    m_downOffset = m_offset;
}

void PopupMenu::touchesMoved(const std::vector<Touch>& touches, const TouchEvent&) {
    if (touches.empty() || !m_down) return;
    const Point p = touches.front().locationIn(*this);
    const double dy = p.y - m_downAt.y;
    // A small tremble still counts as a tap, but once the drag has begun, coming back near the
    // start does not end it.
    if (!m_dragging && std::fabs(dy) < kDragSlop && std::fabs(p.x - m_downAt.x) < kDragSlop) return;
    // Only a drag that began on the menu scrolls it; any move makes it no tap.
    m_dragging = true;
    if (m_menu.contains(m_downAt)) setScrollOffset(m_downOffset - dy);
}

void PopupMenu::touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) {
    if (touches.empty()) return;
    // Remembered before the flags are cleared, because a drag must neither choose an item nor
    // close the menu.
    const bool dragged = m_dragging;
    m_down = m_dragging = false;
    if (dragged) return;
    const Point p = touches.front().locationIn(*this);
    if (m_menu.contains(p)) {
        // The offset is added to count from the first row, hidden or not; choose() closes without
        // an action if the index is past the last item.
        choose(static_cast<int>((p.y - m_menu.y() + m_offset) / kRowHeight));
    } else {
        close();
    }
}

}  // namespace ui
