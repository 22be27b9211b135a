#pragma once

// Fingers on the test host as a person's hand meets the window: a tap lands
// on a control only where the window's hit test sends a finger, so a hidden,
// covered or off-window control cannot be tapped, as in the hand. One kit for
// every screen fixture: views found by what a person reads on them, rows and
// menu items dragged into view and tapped where they are drawn.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace uitap {

// Shown: neither the view nor a view above it is hidden or see-through.
inline bool Shown(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01) return false;
    return true;
}

// What a person reads on a label or a button.
inline std::string TextOf(const ui::View& v) {
    if (const auto* l = dynamic_cast<const ui::Label*>(&v)) return l->text();
    if (const auto* b = dynamic_cast<const ui::Button*>(&v)) return b->currentTitle();
    return {};
}

inline void Walk(const std::shared_ptr<ui::View>& v, const std::function<void(const std::shared_ptr<ui::View>&)>& fn) {
    fn(v);
    const auto subs = v->subviews();
    for (const auto& s : subs) Walk(s, fn);
}

// The middle of the view in the window, when it lies in the window and the
// window's hit test sends a finger there to the view (or into it); whether
// the view shows at all is the caller's question.
inline std::optional<ui::Point> HitAtMiddle(ui::TestHost& host, const ui::View& v) {
    const ui::Rect b = v.bounds();
    const ui::Point c = v.convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
    const ui::Size size = host.window().size();
    if (c.x < 0 || c.y < 0 || c.x >= size.width || c.y >= size.height) return std::nullopt;
    auto root = host.window().root();
    if (!root) return std::nullopt;
    auto hit = root->hitTest(root->convertFromWindow(c));
    if (!hit || !(hit.get() == &v || hit->isDescendantOf(v) || v.isDescendantOf(*hit))) return std::nullopt;
    return c;
}

// Where a finger lands on the view: the middle of it in the window, when the
// window's hit test sends a finger there to the view (or into it); nullopt
// when it is hidden, off the window or covered.
inline std::optional<ui::Point> Reachable(ui::TestHost& host, const ui::View& v) {
    host.advance(0);
    if (!Shown(v)) return std::nullopt;
    return HitAtMiddle(host, v);
}

// A finger on the view where the window would send it, then `settle` seconds
// for the slides; false (and no touch) when no finger reaches it.
inline bool Tap(ui::TestHost& host, const ui::View& v, double settle = 1) {
    auto at = Reachable(host, v);
    if (!at) return false;
    host.tap(*at);
    host.advance(settle);
    return true;
}

// A tap on the field, its text erased with the delete key from its end and
// the text typed on the keyboard (\n is Return); false when the field
// cannot be reached.
inline bool TypeInto(ui::TestHost& host, ui::TextField& field, const std::string& text) {
    if (!Tap(host, field, 0.1) || !field.isFirstResponder()) return false;
    // The tap put the caret where it fell in the text.
    host.key(ui::Key::End);
    host.type(std::string(field.text().value_or(std::string()).size(), '\b') + text);
    return true;
}

// The text as a keyboard sends it, one character a key: each UTF-8
// sequence (a Chinese character, an emoji) whole, on its own.
inline std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    for (unsigned char ch : text) {
        if ((ch & 0xC0) != 0x80 || keys.empty()) keys.emplace_back();
        keys.back() += static_cast<char>(ch);
    }
    return keys;
}

// Typed into whatever has the keyboard key by key, the loop turning after
// each, as a desktop's text events come.
inline void TypeKeys(ui::TestHost& host, const std::string& text) {
    for (const std::string& k : Keys(text)) host.type(k);
}

// TypeInto with the text typed key by key: a field that counts what it holds
// in another unit than a key's may take a whole paste and stop early here.
inline bool TypeKeysInto(ui::TestHost& host, ui::TextField& field, const std::string& text) {
    if (!Tap(host, field, 0.1) || !field.isFirstResponder()) return false;
    host.type(std::string(field.text().value_or(std::string()).size(), '\b'));
    TypeKeys(host, text);
    return true;
}

// The topmost view a finger reaches reading `text`, or null.
inline std::shared_ptr<ui::View> Find(ui::TestHost& host, const std::string& text) {
    host.advance(0);
    std::shared_ptr<ui::View> found;
    Walk(host.window().root(), [&](const std::shared_ptr<ui::View>& v) {
        if (TextOf(*v) == text && Shown(*v) && HitAtMiddle(host, *v)) found = v;
    });
    return found;
}

// A tap on the view a person reads `text` on; false when none is reachable.
inline bool TapText(ui::TestHost& host, const std::string& text, double settle = 1) {
    auto v = Find(host, text);
    return v && Tap(host, *v, settle);
}

// Row `ip` of `table` tapped at its middle, the table dragged by a finger
// first while the row lies outside its frame (or the window); `settle` runs
// after each drag and after the tap. Empty when tapped, else why not.
inline std::string TapRow(ui::TestHost& host, ui::TableView& table, ui::IndexPath ip,
                          const std::function<void()>& settle) {
    host.advance(0);
    const ui::Size s = host.window().size();
    for (int tries = 0; tries < 30; ++tries) {
        const ui::Rect r = table.rectForRow(ip);
        const ui::Point mid = table.convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
        const ui::Point top = table.convertToWindow({0, table.bounds().y()});
        const double visibleTop = std::max(top.y, 0.0),
                     visibleBottom = std::min(top.y + table.bounds().height(), s.height);
        if (mid.y >= visibleTop + r.height() / 2 - 0.5 && mid.y <= visibleBottom - r.height() / 2 + 0.5) {
            auto root = host.window().root();
            auto hit = root->hitTest(root->convertFromWindow(mid));
            if (!hit || !hit->isDescendantOf(table))
                return "row " + std::to_string(ip.row) + " is covered at y = " + std::to_string(mid.y);
            host.tap(mid);
            settle();
            return {};
        }
        // A drag of a third of the table's height toward the row.
        const ui::Point centre = table.convertToWindow(
            {table.bounds().x() + table.bounds().width() / 2, table.bounds().y() + table.bounds().height() / 2});
        const double step = (mid.y > visibleBottom - r.height() / 2 ? -1 : 1) * table.bounds().height() / 3;
        host.drag(centre, {centre.x, centre.y + step}, 8);
        settle();
    }
    return "row " + std::to_string(ip.row) + " never came into view";
}
inline std::string TapRow(ui::TestHost& host, ui::TableView& table, int row, double settle = 1) {
    return TapRow(host, table, ui::IndexPath{0, row}, [&] { host.advance(settle); });
}

// Item `index` of the menu on screen, the menu dragged by a finger until the
// item shows in it, then tapped where it is drawn. Empty when tapped, else
// why not.
inline std::string TapMenuItem(ui::TestHost& host, size_t index, const std::function<void()>& settle) {
    auto menu = host.app().topMenu();
    if (!menu) return "no menu shows";
    if (index >= menu->items().size()) return "the menu has no item " + std::to_string(index);
    const std::string title = "the menu's item \"" + menu->items()[index].title + "\"";
    const ui::Rect m = menu->menuRect();
    const ui::Size s = host.window().size();
    if (m.minY() < 0 || m.maxY() > s.height) return "the menu lies outside the window";
    const int i = static_cast<int>(index);
    for (int tries = 0; tries < 30; ++tries) {
        const ui::Rect r = menu->rowRect(i);
        if (r.minY() >= m.minY() - 0.5 && r.maxY() <= m.maxY() + 0.5) break;
        // A drag along the menu toward the item, a third of its height.
        const double step = (r.maxY() > m.maxY() ? -1 : 1) * m.height() / 3;
        const ui::Point from = menu->convertToWindow({m.midX(), m.midY()});
        host.drag(from, {from.x, from.y + step}, 8);
        host.advance(0.1);
    }
    const ui::Rect r = menu->rowRect(i);
    const ui::Point at = menu->convertToWindow({r.midX(), r.midY()});
    if (!m.contains(at)) return title + " never came into the menu";
    auto root = host.window().root();
    if (root->hitTest(root->convertFromWindow(at)) != menu) return title + " is covered";
    host.tap(at);
    settle();
    return {};
}
inline std::string TapMenuItem(ui::TestHost& host, size_t index, double settle = 1) {
    return TapMenuItem(host, index, [&] { host.advance(settle); });
}

// The item of the menu on screen reading `title`, as TapMenuItem taps it.
inline std::string ChooseFromMenu(ui::TestHost& host, const std::string& title, const std::function<void()>& settle) {
    auto menu = host.app().topMenu();
    if (!menu) return "no menu shows";
    const auto& items = menu->items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].title == title) return TapMenuItem(host, i, settle);
    return "the menu has no item \"" + title + "\"";
}

// A double tap at the point as a mouse's double click reaches the window
// within one frame: both taps (the second with tap count 2) are delivered
// before the loop turns, so whatever the first tap posts has not run yet when
// the second arrives.
inline void DoubleTapInOneTurn(ui::TestHost& host, ui::Point at) {
    host.window().layout();
    const double t = host.clock().monotonicSeconds();
    for (int taps = 1; taps <= 2; ++taps)
        for (auto phase : {ui::TouchPhase::Began, ui::TouchPhase::Ended}) {
            ui::Touch touch;
            touch.phase = phase;
            touch.location = at;
            touch.tapCount = taps;
            host.window().sendTouches({touch}, t);
        }
    host.pump();
}

// The button of the alert on screen reading `title`, tapped where it is
// drawn; false when no alert shows, it has no such button or the button is
// covered.
inline bool TapAlertButton(ui::TestHost& host, const std::string& title, double settle = 0) {
    auto alert = host.app().topAlert();
    if (!alert) return false;
    std::shared_ptr<ui::View> button;
    Walk(alert, [&](const std::shared_ptr<ui::View>& v) {
        if (dynamic_cast<const ui::Button*>(v.get()) && TextOf(*v) == title) button = v;
    });
    return button && Tap(host, *button, settle);
}

}  // namespace uitap
