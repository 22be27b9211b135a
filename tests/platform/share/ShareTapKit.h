#pragma once
// Taps at what a person reads on the screen of a test host: the button or
// label with a text, found in the window's view tree and reached only where
// the window's hit test sends a finger.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/View.h"

namespace sharetest {

inline void Walk(const std::shared_ptr<ui::View>& v, const std::function<void(const std::shared_ptr<ui::View>&)>& fn) {
    fn(v);
    for (const auto& s : v->subviews()) Walk(s, fn);
}

inline bool Shown(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01) return false;
    return true;
}

inline std::string TextOf(const ui::View& v) {
    if (const auto* l = dynamic_cast<const ui::Label*>(&v)) return l->text();
    if (const auto* b = dynamic_cast<const ui::Button*>(&v)) return b->currentTitle();
    return {};
}

// The middle of the view in the window, when a finger there reaches it.
inline bool Reachable(ui::TestHost& host, const ui::View& v, ui::Point* at) {
    if (!Shown(v)) return false;
    const ui::Point c =
        v.convertToWindow({v.bounds().x() + v.bounds().width() / 2, v.bounds().y() + v.bounds().height() / 2});
    auto root = host.window().root();
    auto hit = root->hitTest(root->convertFromWindow(c));
    if (!hit || !(hit.get() == &v || hit->isDescendantOf(v) || v.isDescendantOf(*hit))) return false;
    if (at) *at = c;
    return true;
}

// The topmost reachable view reading `text`, or null.
inline std::shared_ptr<ui::View> Find(ui::TestHost& host, const std::string& text) {
    std::shared_ptr<ui::View> found;
    Walk(host.window().root(), [&](const std::shared_ptr<ui::View>& v) {
        if (TextOf(*v) == text && Reachable(host, *v, nullptr)) found = v;
    });
    return found;
}

// A tap on the view a person reads `text` on; false when none is reachable.
inline bool TapText(ui::TestHost& host, const std::string& text) {
    auto v = Find(host, text);
    ui::Point at;
    if (!v || !Reachable(host, *v, &at)) return false;
    host.tap(at);
    host.advance(0.5);
    return true;
}

// A tap on the view itself (an entry to type into).
inline bool TapView(ui::TestHost& host, const ui::View& v) {
    ui::Point at;
    if (!Reachable(host, v, &at)) return false;
    host.tap(at);
    host.advance(0.5);
    return true;
}

}  // namespace sharetest
