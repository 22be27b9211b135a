/*
 * Runs a notice's life: it fades in when added to a parent, and out when its timed removal comes.
 * m_fade holds the one fade in progress, and m_alreadyRemoved lets a removal start only once.
 * setMyCmdRemoveFomrSuperView(true) must come before removeFromSuperview, or the view goes without
 * fading.
 */
#include "ui/shell/KSMsgFadingView.h"

#include "platform/mainloop/MainLoop.h"

KSMsgFadingView::KSMsgFadingView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::rgb(0.9764705882352941, 0.403921568627451, 0.023529411764705882, 0.66));
    setBorder(1.0, ui::Color::rgb(0.5568627450980392, 0.8470588235294118, 0.8901960784313725, 1));
    setClipsToBounds(true);
    setCornerRadius(4);
    m_label = std::make_shared<ui::Label>();
    m_label->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0));
    m_label->setTextColor(ui::Color::white());
    addSubview(m_label);
}

void KSMsgFadingView::willMoveToSuperview(ui::View* superview) {
    if (superview == nullptr) return;
    ui::MainLoop* loop = ui::MainLoop::current();
    if (loop == nullptr) return;
    // Only after the loop check: with no loop to raise the level again, what fades would stay
    // invisible.
    setFadeLevel(0);
    std::weak_ptr<ui::View> weak = weak_from_this();
    m_fade = loop->fade(
        kFadeSeconds,
        [weak](double t) {
            if (auto v = std::static_pointer_cast<KSMsgFadingView>(weak.lock())) v->setFadeLevel(t);
        },
        [weak](bool) {
            if (auto v = std::static_pointer_cast<KSMsgFadingView>(weak.lock())) v->m_fade = 0;
        },
        weak);
}

void KSMsgFadingView::removeFromSuperview() {
    if (m_alreadyRemoved) return;
    m_alreadyRemoved = true;
    if (!superview()) return;
    ui::MainLoop* loop = ui::MainLoop::current();
    if (!m_myCmd || loop == nullptr) {
        ui::View::removeFromSuperview();
        return;
    }
    if (m_fade != 0) loop->cancelFade(m_fade);
    // Fading out starts from the level reached, so a view removed while still fading in doesn't
    // jump: from 0.6, the halfway point is 0.3.
    const double from = fadeLevel();
    // The pending removal keeps the view alive even if its screen has gone.
    auto self = std::static_pointer_cast<KSMsgFadingView>(shared_from_this());
    m_fade = loop->fade(
        kFadeSeconds, [self, from](double t) { self->setFadeLevel(from * (1 - t)); },
        [self](bool finished) {
            self->m_fade = 0;
            if (finished) self->ui::View::removeFromSuperview();
        });
}

bool KSMsgFadingView::reviveFromFadeOut() {
    if (!m_alreadyRemoved || !m_myCmd || m_fade == 0 || !superview()) return false;
    if (ui::MainLoop* loop = ui::MainLoop::current()) loop->cancelFade(m_fade);
    m_fade = 0;
    m_alreadyRemoved = false;
    // With both flags cleared, the view can be removed again, and fades out only if the next
    // removal is marked as timed.
    m_myCmd = false;
    setFadeLevel(1);
    return true;
}
