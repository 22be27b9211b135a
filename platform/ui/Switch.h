#pragma once

#include "platform/ui/Control.h"

namespace ui {

// On or off; a tap flips it and sends value-changed.
class Switch : public Control {
public:
    explicit Switch(const Rect& frame = Rect(0, 0, 51, 31));
    bool isOn() const { return m_on; }
    // Sets without sending value-changed, as a screen filling its form does.
    void setOn(bool on);
    void setOnTint(const Color& c) { m_tint = c; setNeedsDisplay(); }
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    // Flips it, as a tap does.
    void pressByKey() override;
    void draw(Canvas& c) override;

private:
    bool m_on = false;
    Color m_tint = Color::rgb255(76, 217, 100);
};

}  // namespace ui
