#include "ui/shell/KSMsg.h"

#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include <algorithm>
#include <vector>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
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

// What a person taps or types into: a notice over it would hide it.
bool takesTouches(const ui::View& v) {
    return dynamic_cast<const ui::Control*>(&v) != nullptr || dynamic_cast<const ui::TextView*>(&v) != nullptr ||
           dynamic_cast<const ui::TableViewCell*>(&v) != nullptr;
}

// The places, in root's points, of every control that shows under root:
// hidden, transparent and untouchable views hide their controls, a clipping
// view cuts them, and notices are not controls.
void collectControls(const ui::View& v, const ui::View& root, const ui::Rect& clip, std::vector<ui::Rect>& out) {
    for (const auto& sub : v.subviews()) {
        if (sub->hidden() || sub->alpha() <= 0.01 || !sub->userInteractionEnabled()) continue;
        if (dynamic_cast<const KSMsgFadingView*>(sub.get()) != nullptr) continue;
        const ui::Rect place = sub->convertRect(sub->bounds(), &root);
        if (takesTouches(*sub)) {
            const ui::Rect shown = place.intersection(clip);
            if (!shown.isEmpty()) out.push_back(shown);
            continue;
        }
        collectControls(*sub, root, sub->clipsToBounds() ? place.intersection(clip) : clip, out);
    }
}

// The widest stretch of [from, to] at height [top, top + height) that no
// control reaches within kGap points; centred on the middle when the middle
// is free, so that a notice keeps to the title's place.
struct Span {
    double from = 0;
    double to = 0;
    double width() const { return to - from; }
};
Span freeSpan(const std::vector<ui::Rect>& controls, double top, double height, double from, double to) {
    constexpr double kGap = 4;
    std::vector<Span> blocked;
    for (const ui::Rect& r : controls)
        if (r.maxY() > top && r.minY() < top + height) blocked.push_back({r.minX() - kGap, r.maxX() + kGap});
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> free;
    double at = from;
    for (const Span& b : blocked) {
        if (b.from > at) free.push_back({at, std::min(b.from, to)});
        at = std::max(at, b.to);
        if (at >= to) break;
    }
    if (at < to) free.push_back({at, to});
    const double middle = (from + to) / 2;
    Span best;
    for (const Span& f : free) {
        if (f.width() <= 0) continue;
        if (f.from <= middle && f.to >= middle) {
            const double half = std::min(middle - f.from, f.to - middle);
            return {middle - half, middle + half};
        }
        if (f.width() > best.width()) best = f;
    }
    return best;
}

// Where a notice shows on a view of the given size: over the title between
// the bar's controls, whatever bar the page has; where that room is too
// narrow for a notice, the first band down the page that no control
// reaches, else the narrow room after all.
ui::Rect noticeFrame(const ui::View& view) {
    constexpr double kMinWidth = 120;
    std::vector<ui::Rect> controls;
    collectControls(view, view, view.bounds(), controls);
    const double w = view.bounds().width();
    const double from = KSMsg::kSideInset, to = w - KSMsg::kSideInset;
    const Span bar = freeSpan(controls, KSMsg::kTop, KSMsg::kHeight, from, to);
    if (bar.width() >= kMinWidth) return ui::Rect(bar.from, KSMsg::kTop, bar.width(), KSMsg::kHeight);
    for (double y = KSMsg::kTop + KSMsg::kHeight; y + KSMsg::kHeight <= view.bounds().height(); y += 4) {
        const Span band = freeSpan(controls, y, KSMsg::kHeight, from, to);
        if (band.width() >= to - from) return ui::Rect(from, y, to - from, KSMsg::kHeight);
    }
    return ui::Rect(bar.from, KSMsg::kTop, std::max(0.0, bar.width()), KSMsg::kHeight);
}

}  // namespace

std::shared_ptr<KSMsgConntentView> KSMsg::showToast(ui::ViewController& vc, const std::string& text, double seconds) {
    const std::shared_ptr<ui::View> view = vc.view();
    // Over the middle of the bar, where the title is: between the bar's
    // controls and above the page, so a notice that comes every minute covers
    // no reading, row or control, whichever bar the page has.
    // Placed in the view's own points (a screen's view spans the window from
    // its top left): a view still sliding in would put a window-placed
    // notice over its back button once it lands.
    const ui::Rect frame = noticeFrame(*view);
    std::shared_ptr<KSMsgConntentView> toast;
    for (const auto& sub : view->subviews()) {
        if (sub->tag() == KSMsgConntentView::kTag) {
            toast = std::dynamic_pointer_cast<KSMsgConntentView>(sub);
            if (toast) break;
        }
    }
    // A notice on its way out takes the new text and stays for the new time,
    // rather than a second notice coming over it or the text going with it.
    if (toast && toast->alreadyRemoveFromSuperView()) {
        if (toast->reviveFromFadeOut()) {
            scheduleRemoval(toast, seconds);
        } else {
            toast->ui::View::removeFromSuperview();
            toast = nullptr;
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
