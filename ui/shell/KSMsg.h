#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

class DEZUVUserEncourageStatusInfo;
class KSMsgConntentView;
class KSMsgTishiConntentView;

// What every screen offers of notices: a toast in the strip above the bar of
// its view and the encourage panel in the middle, each removing itself after
// a while; and the application's background and foreground notices.
class KSMsg {
public:
    static constexpr double kLongSeconds = 10;
    static constexpr double kShortSeconds = 4;
    // Where a notice shows, in the view's points: the strip above the bar's
    // title and buttons, between the page's edges.
    static constexpr double kSideInset = 4;
    static constexpr double kTop = 0;
    static constexpr double kHeight = 18;
    // The bar's height, and a notice's where the strip is taken and it shows
    // in a band lower on the page.
    static constexpr double kBarHeight = 64;
    static constexpr double kBandHeight = 40;
    static constexpr double kPanelSeconds = 4;

    // A toast for 10 s; nothing on a controller that opts out of notices.
    static std::shared_ptr<KSMsgConntentView> showMsg(ui::ViewController& vc, const std::string& text);
    // A toast for 4 s, on every controller.
    static std::shared_ptr<KSMsgConntentView> showShortTermMsg(ui::ViewController& vc, const std::string& text);
    // The encourage panel for 4 s; nothing on a controller that opts out or
    // when the status has no records.
    static std::shared_ptr<KSMsgTishiConntentView> showUESI(ui::ViewController& vc,
                                                            const DEZUVUserEncourageStatusInfo& status);

    static void onEntryBackground(ui::ViewController& vc);
    static void onEntryForeground(ui::ViewController& vc);

private:
    static std::shared_ptr<KSMsgConntentView> showToast(ui::ViewController& vc, const std::string& text, double seconds);
};
