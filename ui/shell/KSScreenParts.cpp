/*
 * Helpers that screens call while building their views, along with leaving a screen and writing a
 * date; they keep no state between calls. The bar takes several steps: makeRoot creates its holder
 * without adding it, placeBar puts a bar into it, and the caller adds the holder after its other
 * views.
 */
#include "ui/shell/KSScreenParts.h"

#include <cmath>
#include <ctime>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ui::View> KSScreenParts::makeRoot(ui::ViewController& vc, const ui::Color& background,
                                                  std::shared_ptr<ui::View>* titleView) {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(background);
    vc.setView(v);
    // A screen without a bar passes null and gets only the root view.
    if (titleView) {
        *titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, kBarHeight));
        (*titleView)->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    }
    return v;
}

void KSScreenParts::placeBar(ui::View& titleView, const std::shared_ptr<KSNaviBarView>& bar) {
    titleView.setFrame(bar->frame());
    titleView.addSubview(bar);
}

void KSScreenParts::popAnimated(ui::ViewController& vc) {
    if (auto nav = vc.navigationController()) nav->popViewController(true);
}

std::shared_ptr<ui::Button> KSScreenParts::makeButton(const ui::Rect& frame, const std::string& titleKey,
                                                      const ui::Color& color) {
    auto b = std::make_shared<ui::Button>(frame);
    b->setTitle(StaticTools::getUILocalString(titleKey));
    b->setTitleColor(ui::Color::white());
    b->setBackgroundColor(color);
    b->setCornerRadius(4);
    return b;
}

std::shared_ptr<ui::View> KSScreenParts::makeWaitView(const ui::Rect& bounds,
                                                      std::shared_ptr<ui::ActivityIndicator>* indicator) {
    // Only the size of the bounds is used: bounds of 300 x 200 at (10, 20) give a view at (0, 0)
    // with its spinner centred on (150, 100).
    auto wait = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    wait->setBackgroundColor(ui::Color::rgb255(0, 0, 0));
    wait->setAlpha(0.5);
    wait->setHidden(true);
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge, ui::Rect(0, 0, 60, 60));
    spinner->setCenter({bounds.size.width / 2, bounds.size.height / 2});
    // The spinner itself is left visible, so a screen only has to unhide the wait view to show
    // both.
    spinner->setHidden(false);
    spinner->setTag(100);
    wait->addSubview(spinner);
    if (indicator) *indicator = spinner;
    return wait;
}

std::string KSScreenParts::localDateText(const DEZUVDate& date, const char* format) {
    // Converting NaN or an infinity to time_t is undefined, so such a date counts as none.
    if (!date || !std::isfinite(*date)) return {};
    // Rounds down also before the epoch: -0.5 becomes -1, where a plain cast would give 0.
    const time_t t = static_cast<time_t>(std::floor(*date));
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return {};
    char text[64];
    // strftime returns 0 when the text and its terminator do not fit the 64 bytes, and the
    // buffer's contents are then unspecified.
    if (std::strftime(text, sizeof(text), format, &tm) == 0) return {};
    return text;
}
