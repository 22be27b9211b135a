#pragma once

#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/HandedDrag.h"
#include "platform/ui/View.h"

namespace ui {

enum class ControlEvent { TouchDown, TouchUpInside, TouchUpOutside, TouchCancel, ValueChanged, EditingDidBegin,
                          EditingChanged, EditingDidEnd };

enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1, StateDisabled = 2, StateSelected = 4 };

// A view that tracks one finger and sends actions: touch-up-inside fires only
// when the finger is lifted inside the control. A finger that moves past a
// scroll view's slop, in a direction an enclosing scroll view can scroll, is
// that scroll view's drag: the control lets it go (touch-cancel) and sends
// nothing more for it, so a form whose rows are fields still scrolls under
// a finger that lands on a field.
class Control : public View {
public:
    using View::View;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool selected() const { return m_selected; }
    void setSelected(bool on);
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    unsigned state() const;

    void addAction(ControlEvent event, Action action);
    void removeAllActions() { m_actions.clear(); }
    // Runs the actions of `event` whose owners live.
    void sendActions(ControlEvent event);

    // Whether Tab stops at the control (when enabled), and what Return or
    // Space does to it then: by default what a tap does, a touch-down and a
    // touch-up inside.
    bool takesKeyFocus() const override { return true; }
    void pressByKey() override;

    std::shared_ptr<View> hitTest(Point p) override;
    void touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const TouchEvent& event) override;

protected:
    virtual void stateChanged() { setNeedsDisplay(); }
    bool tracking() const { return m_trackingId >= 0; }

private:
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    int m_trackingId = -1;
    // Where the tracked finger came down (window points).
    Point m_trackStart;
    // A finger handed to an enclosing scroll view.
    HandedDrag m_handed;
    std::vector<std::pair<ControlEvent, Action>> m_actions;
};

}  // namespace ui
