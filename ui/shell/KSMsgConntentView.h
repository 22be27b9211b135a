#pragma once

#include "ui/shell/KSMsgFadingView.h"

// The toast: one centred line in the system font of size 20, smaller where
// its place is narrow or low (the strip above a bar). Nothing under it shows
// through at any moment: the box stands whole from its first frame to its
// last, and only its text fades.
class KSMsgConntentView : public KSMsgFadingView {
public:
    static constexpr int kTag = 8384;
    static constexpr double kFontSize = 20;
    // A text too long for a narrow place shrinks to this size, then is cut.
    static constexpr double kMinFontSize = 12;
    static constexpr double kTextInset = 2;
    explicit KSMsgConntentView(const ui::Rect& frame);
    void setText(const std::string& text) override;
    void layoutSubviews() override;
    double fadeLevel() const override { return label()->alpha(); }
    void setFadeLevel(double level) override { label()->setAlpha(level); }
};
