#include "ui/shell/KSMsg.h"

#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "ui/shell/KSMsgConntentView.h"
#include "ui/shell/KSMsgTishiConntentView.h"
#include "ui/shell/KSNoticeOptOut.h"

namespace {

bool optsOut(ui::ViewController& vc) {
    const auto* flag = dynamic_cast<const KSNoticeOptOut*>(&vc);
    return flag != nullptr && flag->optsOutOfNotices();
}

// The removal holds the view, so it runs even when the screen has gone.
void scheduleRemoval(const std::shared_ptr<KSMsgFadingView>& view, double seconds) {
    if (ui::MainLoop* loop = ui::MainLoop::current()) {
        loop->postAfter(seconds, [view] {
            view->setMyCmdRemoveFomrSuperView(true);
            view->removeFromSuperview();
        });
    }
}

}  // namespace

std::shared_ptr<KSMsgConntentView> KSMsg::showToast(ui::ViewController& vc, const std::string& text, double seconds) {
    const std::shared_ptr<ui::View> view = vc.view();
    // Over the middle of the bar, where the title is: between the bar's
    // buttons and above the page, so a notice that comes every minute covers
    // no reading, row or control.
    // Placed in the view's own points (a screen's view spans the window from
    // its top left): a view still sliding in would put a window-placed
    // notice over its back button once it lands.
    const ui::Rect frame(kSideInset, kTop, view->bounds().width() - 2 * kSideInset, kHeight);
    std::shared_ptr<KSMsgConntentView> toast;
    for (const auto& sub : view->subviews()) {
        if (sub->tag() == KSMsgConntentView::kTag) {
            toast = std::dynamic_pointer_cast<KSMsgConntentView>(sub);
            if (toast) break;
        }
    }
    if (toast) {
        // Only the first toast of a view schedules a removal.
        toast->setFrame(frame);
    } else {
        toast = std::make_shared<KSMsgConntentView>(frame);
        view->addSubview(toast);
        scheduleRemoval(toast, seconds);
    }
    toast->setText(text);
    return toast;
}

std::shared_ptr<KSMsgConntentView> KSMsg::showMsg(ui::ViewController& vc, const std::string& text) {
    if (optsOut(vc)) return nullptr;
    return showToast(vc, text, kLongSeconds);
}

std::shared_ptr<KSMsgConntentView> KSMsg::showShortTermMsg(ui::ViewController& vc, const std::string& text) {
    return showToast(vc, text, kShortSeconds);
}

std::shared_ptr<KSMsgTishiConntentView> KSMsg::showUESI(ui::ViewController& vc,
                                                        const DEZUVUserEncourageStatusInfo& status) {
    if (optsOut(vc) || !status.encourageRecords || status.encourageRecords->empty()) return nullptr;
    const std::shared_ptr<ui::View> view = vc.view();
    auto panel = KSMsgTishiConntentView::createViewWithUserEncourageStatusInfo(status, *view);
    view->addSubview(panel);
    scheduleRemoval(panel, kPanelSeconds);
    return panel;
}

void KSMsg::onEntryBackground(ui::ViewController& vc) { vc.didEnterBackground(); }
void KSMsg::onEntryForeground(ui::ViewController& vc) { vc.willEnterForeground(); }
