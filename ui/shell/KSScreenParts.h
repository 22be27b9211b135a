#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

// The parts that plain screens build alike: the full-screen root view with
// the holder of the navigation bar, the bar with its return button, a
// coloured text button, the wait view, and dates in local time.
class KSScreenParts {
public:
    static constexpr double kBarHeight = 64;

    // A root view of the screen's size and the colour, set as the screen's
    // view; the bar holder goes into *titleView (the caller adds it last, so
    // it stays on top).
    static std::shared_ptr<ui::View> makeRoot(ui::ViewController& vc, const ui::Color& background,
                                              std::shared_ptr<ui::View>* titleView);
    // The holder takes the bar's frame and the bar.
    static void placeBar(ui::View& titleView, const std::shared_ptr<KSNaviBarView>& bar);
    // A bar titled with the text of the key, its return button calling the
    // screen's method while the screen lives.
    template <class T>
    static std::shared_ptr<KSNaviBarView> backBar(const std::shared_ptr<T>& vc, const std::string& titleKey,
                                                  void (T::*back)()) {
        std::weak_ptr<T> weak = vc;
        return KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString(titleKey),
                                                  {"btn_return_common", "btn_return_pressed", vc, [weak, back] {
                                                       if (auto s = weak.lock()) ((*s).*back)();
                                                   }});
    }
    // Pops the screen, animated, when it is on a navigation stack.
    static void popAnimated(ui::ViewController& vc);
    // A rounded button with the text of the key in white on the colour.
    static std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const std::string& titleKey,
                                                  const ui::Color& color);
    // A hidden view over the bounds, black at alpha 0.5, with a large white
    // 60 x 60 activity indicator at its centre (tag 100, into *indicator).
    static std::shared_ptr<ui::View> makeWaitView(const ui::Rect& bounds,
                                                  std::shared_ptr<ui::ActivityIndicator>* indicator = nullptr);
    // The date in local time by a strftime format; empty for no date.
    static std::string localDateText(const DEZUVDate& date, const char* format);
};
