/*
 * Slides the main controller's view sideways to uncover the menu's view beneath it, and back.
 * showMenu and hideMenu set m_shown and begin the menu's appearance change, slide moves the frame,
 * and its finish step ends that change, updates the cover and lets go of the held keys. m_fade
 * holds the running slide's id, which makes SlideView keep touches to itself through isSliding.
 * Once the menu stands open, the cover over the main view turns a tap into hideMenu.
 */
#include "platform/ui/SideMenuContainer.h"

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Over the slid main view: takes the tap that closes the menu.
class Cover : public View {
public:
    SideMenuContainer* owner = nullptr;
    using View::View;
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesMoved(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesEnded(const std::vector<Touch>&, const TouchEvent&) override {
        if (owner) owner->hideMenu(true);
    }
};

// The container's own view: it takes the touches that land while the main
// view slides, and answers none.
class SlideView : public View {
public:
    SideMenuContainer* owner = nullptr;
    using View::View;
    std::shared_ptr<View> hitTest(Point p) override {
        // The usual test runs first, so a point that hits nothing still gives null during a slide.
        auto hit = View::hitTest(p);
        return hit && owner && owner->isSliding() ? shared_from_this() : hit;
    }
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesMoved(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesEnded(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesCancelled(const std::vector<Touch>&, const TouchEvent&) override {}
    // Up and Down with the focus in the menu move it on, as in a menu.
    bool keyDown(Key key, unsigned mods) override {
        if ((key != Key::Up && key != Key::Down) || mods != ModNone || !owner || !owner->menuShown()) return false;
        Window* w = window();
        auto menu = owner->menuController();
        auto focus = w ? w->keyFocus() : nullptr;
        // The arrows are taken only while the focus lies inside the menu's view; elsewhere the key
        // is left to others.
        if (!menu || !focus || !focus->isDescendantOf(*menu->view())) return false;
        w->moveFocus(key == Key::Up);
        return true;
    }
    // Escape, when nothing in front took it, closes the menu; Up and Down
    // with nothing focused go to its last or first stop.
    bool pageKeyDown(Key key, unsigned mods) override {
        if (mods != ModNone || !owner || !owner->menuShown()) return false;
        if (key == Key::Escape) {
            owner->hideMenu(true);
            return true;
        }
        Window* w = window();
        if ((key != Key::Up && key != Key::Down) || !w || w->keyFocus()) return false;
        return w->moveFocus(key == Key::Up);
    }
};
}  // namespace

SideMenuContainer::SideMenuContainer(std::shared_ptr<ViewController> main, std::shared_ptr<ViewController> menu)
    : m_main(std::move(main)), m_menu(std::move(menu)) {}

// The subviews go in from back to front: menu, main, cover. The main view thus hides the menu when
// closed, and the cover can catch taps meant for the main view.
void SideMenuContainer::loadView() {
    auto v = std::make_shared<SlideView>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    v->owner = this;
    v->setBackgroundColor(Color::gray(0.2));
    setView(v);
    if (m_menu) {
        addChild(m_menu);
        m_menu->view()->setFrame(Rect(0, 0, kMenuWidth, v->bounds().height()));
        m_menu->view()->setHidden(true);
        v->addSubview(m_menu->view());
    }
    if (m_main) {
        addChild(m_main);
        m_main->view()->setFrame(v->bounds());
        v->addSubview(m_main->view());
    }
    auto cover = std::make_shared<Cover>(v->bounds());
    cover->owner = this;
    cover->setHidden(true);
    v->addSubview(cover);
    m_cover = cover;
}

// m_shown flips when a slide starts, so the menu counts as visible while it opens and no longer
// while it closes.
std::vector<std::shared_ptr<ViewController>> SideMenuContainer::visibleChildren() const {
    std::vector<std::shared_ptr<ViewController>> out;
    if (m_main) out.push_back(m_main);
    if (m_shown && m_menu) out.push_back(m_menu);
    return out;
}

void SideMenuContainer::setMainController(const std::shared_ptr<ViewController>& main) {
    auto v = view();
    const bool visible = isVisible();
    if (m_main) {
        if (visible) m_main->beginAppearance(false);
        m_main->view()->removeFromSuperview();
        m_main->removeFromParent();
        if (visible) m_main->endAppearance(false);
    }
    m_main = main;
    if (!m_main) return;
    addChild(m_main);
    if (visible) m_main->beginAppearance(true);
    // With the menu open the new view takes the slid position at once, and it goes in below the
    // cover so that a tap there still closes the menu.
    m_main->view()->setFrame(Rect(m_shown ? kMenuWidth : 0, 0, v->bounds().width(), v->bounds().height()));
    v->insertSubviewBelow(m_main->view(), *m_cover);
    if (visible) m_main->endAppearance(true);
}

void SideMenuContainer::showMenu(bool animated) {
    // The view has to be loaded before slide runs, because its finish step uses m_cover.
    view();
    if (m_shown) return;
    m_shown = true;
    Window* w = view()->window();
    m_byKey = w && w->keyWorking();
    if (m_menu) {
        // Unhidden before the main view starts to uncover it. The endAppearance that pairs with
        // the call below comes from slide's finish step.
        m_menu->view()->setHidden(false);
        if (isVisible()) m_menu->beginAppearance(true, animated);
    }
    slide(kMenuWidth, animated);
}

void SideMenuContainer::hideMenu(bool animated) {
    view();
    if (!m_shown) return;
    m_shown = false;
    if (m_menu && isVisible()) m_menu->beginAppearance(false, animated);
    slide(0, animated);
}

void SideMenuContainer::slide(double to, bool animated) {
    MainLoop* loop = MainLoop::current();
    if (loop && m_fade) loop->cancelFade(m_fade);
    m_fade = 0;
    auto mainView = m_main ? m_main->view() : nullptr;
    // Starting from the present position lets a menu turn back midway: closed at 130 of 260, it
    // slides from 130 to 0, still over kSlideSeconds.
    const double from = mainView ? mainView->frame().x() : 0;
    std::weak_ptr<SideMenuContainer> weak = std::static_pointer_cast<SideMenuContainer>(shared_from_this());
    auto finish = [weak, to](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->m_fade = 0;
        // Held in a local until finish returns, so the hold ends after the focus has been set, and
        // also on the early return below.
        auto hold = std::move(self->m_keyHold);
        const bool shown = to > 0;
        // The callers set m_shown before they call slide, so a finish step left from an opposite
        // slide finds a mismatch and leaves the cover and the menu to the newer one.
        if (self->m_shown != shown) return;  // changed its mind meanwhile
        self->m_cover->setHidden(!shown);
        // With the menu open this frame starts at 260, which leaves the menu itself free for
        // touches.
        if (self->m_main) self->m_cover->setFrame(self->m_main->view()->frame());
        if (self->m_menu) {
            if (!shown) self->m_menu->view()->setHidden(true);
            if (self->isVisible()) self->m_menu->endAppearance(shown);
            // Opened by a key: the keyboard goes on in it, as in a menu.
            Window* w = self->view()->window();
            auto focus = w ? w->keyFocus() : nullptr;
            if (shown && self->m_byKey && w && !(focus && focus->isDescendantOf(*self->m_menu->view())))
                w->focusFirstStopIn(*self->m_menu->view());
        }
    };
    auto step = [weak, from, to](double t) {
        auto self = weak.lock();
        if (!self || !self->m_main) return;
        // Eases out: halfway through opening, e is 0.75 and the main view stands at 195 of 260.
        const double e = t * (2 - t);
        auto v = self->m_main->view();
        v->setFrame(Rect(from + (to - from) * e, 0, v->frame().width(), v->frame().height()));
    };
    if (!animated || !loop) {
        // The frame must be final before finish copies it to the cover. m_fade stays 0 here, so
        // isSliding does not turn true.
        step(1);
        finish(true);
        return;
    }
    if (Window* w = view()->window()) m_keyHold = w->holdKeys();
    m_fade = loop->fade(kSlideSeconds, step, finish, shared_from_this());
}

}  // namespace ui
