#include "ui/shell/KSMsg.h"

#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include <algorithm>
#include <vector>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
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

// A text in the bar: the page's title, which says where one is.
bool isBarTitle(const ui::View& v, const ui::Rect& place) {
    const auto* label = dynamic_cast<const ui::Label*>(&v);
    return label != nullptr && !label->text().empty() && place.minY() < KSMsg::kBarHeight;
}

// The places, in root's points, of every control and bar title that shows
// under root: hidden, transparent and untouchable views hide their controls,
// a clipping view cuts them, and notices are none of them.
void collectKept(const ui::View& v, const ui::View& root, const ui::Rect& clip, std::vector<ui::Rect>& out) {
    for (const auto& sub : v.subviews()) {
        if (sub->hidden() || sub->alpha() <= 0.01) continue;
        if (dynamic_cast<const KSMsgFadingView*>(sub.get()) != nullptr) continue;
        const ui::Rect place = sub->convertRect(sub->bounds(), &root);
        if (isBarTitle(*sub, place)) {
            const ui::Rect shown = place.intersection(clip);
            if (!shown.isEmpty()) out.push_back(shown);
            continue;
        }
        if (!sub->userInteractionEnabled()) continue;
        if (takesTouches(*sub)) {
            const ui::Rect shown = place.intersection(clip);
            if (!shown.isEmpty()) out.push_back(shown);
            continue;
        }
        collectKept(*sub, root, sub->clipsToBounds() ? place.intersection(clip) : clip, out);
    }
}

// The widest stretch of [from, to] at height [top, top + height) that nothing
// kept reaches within kGap points.
struct Span {
    double from = 0;
    double to = 0;
    double width() const { return to - from; }
};
Span freeSpan(const std::vector<ui::Rect>& kept, double top, double height, double from, double to) {
    constexpr double kGap = 4;
    std::vector<Span> blocked;
    for (const ui::Rect& r : kept)
        if (r.maxY() > top && r.minY() < top + height) blocked.push_back({r.minX() - kGap, r.maxX() + kGap});
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    Span best;
    double at = from;
    for (const Span& b : blocked) {
        if (b.from > at && std::min(b.from, to) - at > best.width()) best = {at, std::min(b.from, to)};
        at = std::max(at, b.to);
        if (at >= to) break;
    }
    if (at < to && to - at > best.width()) best = {at, to};
    return best;
}

// Where a notice shows on a view: in the strip above the bar's title and
// buttons (where a phone shows its status bar), across the page, so that it
// hides no title, no control and no reading. Where that strip is taken, the
// first band down the page that nothing kept reaches; else the widest room
// in the strip after all.
ui::Rect noticeFrame(const ui::View& view) {
    constexpr double kMinWidth = 120;
    std::vector<ui::Rect> kept;
    collectKept(view, view, view.bounds(), kept);
    const double w = view.bounds().width();
    const double from = KSMsg::kSideInset, to = w - KSMsg::kSideInset;
    const Span strip = freeSpan(kept, KSMsg::kTop, KSMsg::kHeight, from, to);
    if (strip.width() >= kMinWidth) return ui::Rect(strip.from, KSMsg::kTop, strip.width(), KSMsg::kHeight);
    for (double y = KSMsg::kBarHeight; y + KSMsg::kBandHeight <= view.bounds().height(); y += 4) {
        const Span band = freeSpan(kept, y, KSMsg::kBandHeight, from, to);
        if (band.width() >= to - from) return ui::Rect(from, y, to - from, KSMsg::kBandHeight);
    }
    return ui::Rect(strip.from, KSMsg::kTop, std::max(0.0, strip.width()), KSMsg::kHeight);
}

}  // namespace

std::shared_ptr<KSMsgConntentView> KSMsg::showToast(ui::ViewController& vc, const std::string& text, double seconds) {
    const std::shared_ptr<ui::View> view = vc.view();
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
