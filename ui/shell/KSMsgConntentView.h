#pragma once

#include "ui/shell/KSMsgFadingView.h"

// The toast: one centred line in the system font of size 20.
class KSMsgConntentView : public KSMsgFadingView {
public:
    static constexpr int kTag = 8384;
    explicit KSMsgConntentView(const ui::Rect& frame);
    void setText(const std::string& text) override;
    void layoutSubviews() override;
};
