#pragma once

#include "ui/shell/KSMsgFadingView.h"

// The toast: one centred line in the system font of size 20. It lies over the
// bar's title, which must not show through at any moment: the box stands
// whole from its first frame to its last, and only its text fades.
class KSMsgConntentView : public KSMsgFadingView {
public:
    static constexpr int kTag = 8384;
    explicit KSMsgConntentView(const ui::Rect& frame);
    void setText(const std::string& text) override;
    void layoutSubviews() override;
    double fadeLevel() const override { return label()->alpha(); }
    void setFadeLevel(double level) override { label()->setAlpha(level); }
};
