#pragma once

#include <memory>

#include "ui/shell/KSMsgFadingView.h"

class DEZUVUserEncourageStatusInfo;

// The encourage panel: the level reached and the points earned, left
// aligned over as many lines as the middle half of the screen holds.
class KSMsgTishiConntentView : public KSMsgFadingView {
public:
    static constexpr int kTag = 8385;
    explicit KSMsgTishiConntentView(const ui::Rect& frame);
    static std::shared_ptr<KSMsgTishiConntentView> createViewWithUserEncourageStatusInfo(
        const DEZUVUserEncourageStatusInfo& status, const ui::View& parent);
    // The panel's text for a status.
    static std::string textFor(const DEZUVUserEncourageStatusInfo& status);
};
