#pragma once

// Fingers on the test host as a person's hand meets the window: a tap lands
// on a control only where the window's hit test sends a finger, so a hidden,
// covered or off-window control cannot be tapped, as in the hand.
#include <optional>
#include <string>

#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace uitap {

// Where a finger lands on the view: the middle of it in the window, when the
// window's hit test sends a finger there to the view (or into it); nullopt
// when it is hidden, off the window or covered.
inline std::optional<ui::Point> Reachable(ui::TestHost& host, const ui::View& v) {
    host.advance(0);
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01) return std::nullopt;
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

// A finger on the view where the window would send it, then `settle` seconds
// for the slides; false (and no touch) when no finger reaches it.
inline bool Tap(ui::TestHost& host, const ui::View& v, double settle = 1) {
    auto at = Reachable(host, v);
    if (!at) return false;
    host.tap(*at);
    host.advance(settle);
    return true;
}

// A tap on the field, its text erased with the delete key and the text typed
// on the keyboard (\n is Return); false when the field cannot be reached.
inline bool TypeInto(ui::TestHost& host, ui::TextField& field, const std::string& text) {
    if (!Tap(host, field, 0.1) || !field.isFirstResponder()) return false;
    host.type(std::string(field.text().value_or(std::string()).size(), '\b') + text);
    return true;
}

}  // namespace uitap
