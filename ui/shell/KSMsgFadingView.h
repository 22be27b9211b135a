#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// What the toast and the encourage panel share: the orange rounded look, a
// label, a fade in when added and, for their own timed removal, a fade out.
// What fades is the view's choice (fadeLevel).
class KSMsgFadingView : public ui::View {
public:
    static constexpr double kFadeSeconds = 0.5;

    explicit KSMsgFadingView(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& label() const { return m_label; }
    const std::string& text() const { return m_text; }
    virtual void setText(const std::string& text) { m_text = text; }
    bool alreadyRemoveFromSuperView() const { return m_alreadyRemoved; }
    bool myCmdRemoveFomrSuperView() const { return m_myCmd; }
    void setMyCmdRemoveFomrSuperView(bool on) { m_myCmd = on; }

    // Removes the view once: at once, or fading out when the removal is the
    // view's own timed one. A fade that does not finish leaves the view in place.
    // (Hides View::removeFromSuperview, which other code may still call for an
    // immediate removal.)
    void removeFromSuperview();
    void willMoveToSuperview(ui::View* superview) override;

    // A view fading out on its own timed removal comes back whole and counts
    // as not removed, so that it can show a new text; false (nothing changed)
    // for a view that is not fading out.
    bool reviveFromFadeOut();

    // The fade running now (0 when none), for whoever must stop it.
    uint64_t runningFade() const { return m_fade; }

    // How far faded in, 0 to 1: by default the whole view's alpha.
    virtual double fadeLevel() const { return alpha(); }
    virtual void setFadeLevel(double level) { setAlpha(level); }

private:
    std::shared_ptr<ui::Label> m_label;
    std::string m_text;
    bool m_alreadyRemoved = false;
    bool m_myCmd = false;
    uint64_t m_fade = 0;
};
