#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"

#include <algorithm>
#include <cmath>

#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagModeUnitReportSpanLineView.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

namespace {
std::string local(const std::string& key) { return StaticTools::getUILocalString(key); }
bool hasText(const DEZUVText& t) { return t && !t->empty(); }
// The report's top-level id of the system status: the item of live values,
// whose values the check's picker lets a person choose one by one.
constexpr uint32_t kSystemStatusItem = 1;
}  // namespace

KSDiagModeUnitReportViewController::~KSDiagModeUnitReportViewController() {
    // The facade keeps this page as the download's delegate without holding it.
    if (m_downloading) KSDiagServices::shared().endDownloadReport();
}

void KSDiagModeUnitReportViewController::loadView() {
    KSDiagPageController::loadView();
    contentStageView = std::make_shared<ui::View>(contentView->bounds());
    contentStageView->setBackgroundColor(ui::Color::white());
    contentView->addSubview(contentStageView);
    contentScrollView = std::make_shared<ui::ScrollView>(contentStageView->bounds());
    contentStageView->addSubview(contentScrollView);
    // The wait covers the page below the bar: Back stays in reach and ends
    // the download.
    const ui::Rect b = view()->bounds();
    waitStageView = std::make_shared<ui::View>(ui::Rect(0, 64, b.width(), b.height() - 64));
    waitStageView->setBackgroundColor(ui::Color::black());
    waitStageView->setAlpha(0.5);
    waitStageView->setHidden(true);
    waitActivityIndicatorView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge,
                                                                        ui::Rect(0, 0, 60, 60));
    waitActivityIndicatorView->setCenter({b.width() / 2, (b.height() - 64) / 2});
    waitStageView->addSubview(waitActivityIndicatorView);
    view()->addSubview(waitStageView);
}

void KSDiagModeUnitReportViewController::viewDidLoad() {
    setUpBar("KSDiagModeUnitReportViewController_title", "btn_share_common", "btn_share_pressed",
             bind(&KSDiagModeUnitReportViewController::goShare));
    auto& s = KSDiagServices::shared();
    if (s.beginRelReport(vehicleUuid, unitUuid, reportUuid)) {
        buildContent();
        s.endRelReport();
        showWaiting(false);
        return;
    }
    if (!s.beginDownloadReport(reportUuid, vehicleUuid, unitUuid, this)) {
        // Nothing will answer: no wait without end.
        contentStageView->setHidden(true);
        alertKey(s.isOnlineLogined() ? "DEZUV_Ret_failed" : "User_Info_Offline");
        return;
    }
    m_downloading = true;
    showWaiting(true);
}

void KSDiagModeUnitReportViewController::showWaiting(bool waiting) {
    contentStageView->setHidden(waiting);
    waitStageView->setHidden(!waiting);
    if (waiting) waitActivityIndicatorView->startAnimating();
    else waitActivityIndicatorView->stopAnimating();
}

void KSDiagModeUnitReportViewController::onFinished(int result) {
    if (result != 0) {
        waitStageView->setHidden(true);
        waitActivityIndicatorView->stopAnimating();
        alertKey(result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed");
        return;
    }
    auto& s = KSDiagServices::shared();
    // Downloaded yet unreadable: a failure, not an empty report.
    if (!s.beginRelReport(vehicleUuid, unitUuid, reportUuid)) {
        waitStageView->setHidden(true);
        waitActivityIndicatorView->stopAnimating();
        alertKey("DEZUV_Ret_failed");
        return;
    }
    buildContent();
    s.endRelReport();
    showWaiting(false);
}

void KSDiagModeUnitReportViewController::goBack() {
    KSDiagServices::shared().endDownloadReport();
    m_downloading = false;
    popSelf(true);
}

void KSDiagModeUnitReportViewController::goShare() {
    if (m_downloading) return;  // nothing to share before the report has come
    if (contentStageView)
        StaticTools::toShareWithView(*contentStageView, *this,
                                     KSDiagUnitShareText("KSDiagShareModeReportFormat", unitUuid, "KSDiagNoTitleUnit"));
}

void KSDiagModeUnitReportViewController::buildContent() {
    auto& s = KSDiagServices::shared();
    KSDiagReportBoxes boxes(contentScrollView);
    const double w = boxes.width();
    m_lines = 0;

    // Summary box.
    auto info = s.getRelReportInfo();
    const bool modeOk = s.isRelModeReportOK();
    const bool infoOk = info ? info->isOK : modeOk;
    std::string time = KSDiagReportBoxes::reportTime(info ? info->beginTime : DEZUVDate());
    if (!modeOk) time += "  " + local("KSDiagReportItemStatUnOkSign");
    auto line1 = boxes.addLabel(10, 10, time, ui::Color::black(), 18);
    const int topCount = std::max(0, s.getRelModeReportItemCnt(0));
    const int shownTop = std::min(topCount, kMaxLines);
    // Counted as the check's picker counts what was chosen: each value of
    // the system status (the one item whose values are chosen) on its own,
    // every other item whole. What the car does not offer was chosen but
    // never checked: it is counted apart, never among the items checked.
    int checked = 0;
    int failedTop = 0;
    int pendingTop = 0;
    int unansweredTop = 0;
    int notOfferedTop = 0;
    const auto count = [&](const DEZUVDiagModeItemValue& v) {
        if (v.isOk && v.isNotOffered) {
            ++notOfferedTop;
            return;
        }
        ++checked;
        if (!v.isOk) ++failedTop;
        else if (v.isNoAnswer) ++unansweredTop;
        else if (v.isPending) ++pendingTop;
    };
    for (int i = 0; i < shownTop; ++i) {
        auto item = s.getRelModeReportItemValue(0, i);
        if (!item) continue;
        const int values = item->itemId == kSystemStatusItem
                               ? std::min(std::max(0, s.getRelModeReportItemCnt(item->itemId)), kMaxLines)
                               : 0;
        int counted = 0;
        const int failedBefore = failedTop;
        for (int j = 0; j < values; ++j) {
            auto value = s.getRelModeReportItemValue(item->itemId, j);
            if (!value) continue;
            count(*value);
            ++counted;
        }
        if (counted == 0) {
            count(*item);
        } else if (!item->isOk && failedTop == failedBefore) {
            // A fault of the item that none of its values' lines shows (stored
            // codes without the monitor status chosen) still counts once.
            ++failedTop;
        }
    }
    // A report without results checked nothing: it neither passed nor
    // failed, and must not tell the driver the car is well. Nor does one
    // whose every item is one the car does not offer.
    const bool checkedNothing = topCount == 0 || checked == 0;
    const bool nothingOffered = checkedNothing && notOfferedTop > 0;
    // Passed with monitors not complete: no fault found, but the car is not
    // ready for an inspection either, and must not be called in good shape.
    const bool pending = infoOk && pendingTop > 0;
    // Items the car did not answer were neither passed nor failed: the car
    // may be well, but this check cannot say so.
    const bool unanswered = infoOk && unansweredTop > 0;
    const ui::Color stateColor =
        checkedNothing ? ui::Color::black() : KSDiagReportBoxes::resultColor(infoOk, pending, unanswered);
    std::string state = checkedNothing ? local("DiagModeReportStateEmpty")
                        : unanswered   ? ui::format("DiagModeReportStateNoAnswer", checked, unansweredTop)
                        : pending      ? ui::format("DiagModeReportStatePending", checked)
                        : infoOk       ? ui::format("DiagModeReportStateNormal", checked)
                                       : ui::format("DiagModeReportStateError", checked, failedTop);
    if (notOfferedTop > 0) state += ui::format("DiagModeReportStateNotOffered", notOfferedTop);
    const char* hint = nothingOffered   ? "DiagModeReportTishiNotOffered"
                       : checkedNothing ? "DiagModeReportTishiEmpty"
                       : unanswered     ? "DiagModeReportTishiNoAnswer"
                       : pending        ? "DiagModeReportTishiPending"
                       : infoOk         ? "DiagModeReportTishiNormal"
                                        : "DiagModeReportTishiError";
    auto line2 = boxes.addLabel(10, std::floor(line1->frame().height() + 12), state, stateColor, 18);
    auto line3 = boxes.addLabel(10, line2->frame().y() + line2->frame().height() + 2, local(hint), stateColor, 18);
    if (modeOk && !checkedNothing && !pending && !unanswered) {
        // The badge keeps to the date's row, right of it: the lines below run
        // the box's whole width and it must not cover them.
        const double side = std::min(24.0, std::floor(line1->frame().height()));
        auto stamp = std::make_shared<ui::ImageView>(
            ui::Rect(w - 16 - side, std::floor(line1->frame().midY() - side / 2), side, side),
            ui::ImageStore::shared().image("check_passed"));
        stamp->setContentMode(ui::ContentMode::AspectFit);
        contentScrollView->addSubview(stamp);
    }
    const double summaryBottom = line3->frame().maxY();
    boxes.addBox(ui::Rect(5, 5, w - 10, summaryBottom), KSDiagReportBoxes::kSummaryBorderWidth, line1.get());
    boxes.setBottom(summaryBottom + 5);

    // One box per top-level result.
    double y = boxes.bottom();
    std::vector<uint32_t> path{0};
    for (int n = 1; n <= shownTop && m_lines < kMaxLines; ++n) {
        auto item = s.getRelModeReportItemValue(0, n - 1);
        if (!item) continue;
        ++m_lines;
        const double top = std::floor(y + 5);
        const char* sign = !item->isOk           ? "KSDiagReportItemUnOkSign"
                           : item->isNoAnswer   ? "KSDiagReportItemNoAnswerSign"
                           : item->isNotOffered ? "KSDiagReportItemNotOfferedSign"
                           : item->isPending    ? "KSDiagReportItemPendingSign"
                                                : "KSDiagReportItemOkSign";
        const std::string title = local("KSDiagReportLevel2ItemTh" + std::to_string(n)) +
                                  item->title.value_or(std::string()) + local(sign);
        auto titleLabel = boxes.addLabel(10, std::floor(y + 10), title, KSDiagReportBoxes::levelTitleColor(1), 18);
        auto line = std::make_shared<KSDiagModeUnitReportSpanLineView>(
            ui::Rect(10, std::floor(boxes.bottom() + 2) + 10, std::floor(w - 20), 1.4));
        line->setBackgroundColor(ui::Color::clear());
        line->myColor = ui::Color::gray(0.5);
        line->setTag(100);
        contentScrollView->addSubview(line);
        boxes.raiseBottom(line->frame().maxY());
        double end = boxes.bottom();
        const bool loops = std::find(path.begin(), path.end(), item->itemId) != path.end();
        if (!loops) {
            path.push_back(item->itemId);
            end = buildChildren(boxes, item->itemId, 1, path);
            path.pop_back();
        } else {
            end = std::floor(boxes.bottom());
        }
        boxes.addBox(ui::Rect(5, top, w - 10, end + 5 - top), KSDiagReportBoxes::kItemBorderWidth, titleLabel.get());
        y = end + 5;
    }
    if (shownTop > 0) boxes.setBottom(boxes.bottom() + 5);
    contentScrollView->setContentSize({w, boxes.bottom()});
}

double KSDiagModeUnitReportViewController::buildChildren(KSDiagReportBoxes& boxes, uint32_t parentId, int level,
                                                         std::vector<uint32_t>& path) {
    auto& s = KSDiagServices::shared();
    const int count = s.getRelModeReportItemCnt(parentId);
    const int size = KSDiagReportBoxes::levelFontSize(level);
    const ui::Color titleColor = KSDiagReportBoxes::levelTitleColor(level + 1);
    for (int i = 0; i < count && m_lines < kMaxLines; ++i) {
        auto child = s.getRelModeReportItemValue(parentId, i);
        if (!child) continue;
        ++m_lines;
        const double y = std::floor(boxes.bottom());
        auto prefix = boxes.addLabel(10, y, local(level == 1 ? "KSDiagReportItemPre0" : "KSDiagReportItemPre1") + " ",
                                     titleColor, size, false);
        const double titleX = prefix->frame().maxX();
        const std::string title = child->title.value_or(std::string());
        auto titleLabel = boxes.addLabel(titleX, y, title, titleColor, size);
        // A value the car does not offer is said in this page's own words,
        // whatever text the line holds: it was never asked for.
        const bool notOffered = child->isOk && child->isNotOffered;
        const DEZUVText shownValue = notOffered ? DEZUVText(local("KSDiagReportItemNotOfferedValue")) : child->value;
        if (hasText(shownValue)) {
            const ui::Color valueColor = KSDiagReportBoxes::resultColor(child->isOk, child->isPending,
                                                                        child->isNoAnswer || notOffered);
            if (level == 1) {
                const double y2 = std::floor(boxes.bottom()) + 2;
                const int size2 = KSDiagReportBoxes::levelFontSize(2);
                auto pre = boxes.addLabel(10, y2, local("KSDiagReportItemPre1") + " ", KSDiagReportBoxes::levelTitleColor(3),
                                          size2, false);
                boxes.addLabel(pre->frame().maxX(), y2, *shownValue, valueColor, size2);
            } else if (boxes.measure(titleX, title + " " + *shownValue, size).height <= size + size / 2) {
                boxes.addLabel(titleLabel->frame().maxX(), y, " " + *shownValue, valueColor, size);
            } else {
                boxes.addLabel(titleX, titleLabel->frame().maxY() + 2, *shownValue, valueColor, size);
            }
        }
        const bool onPath = std::find(path.begin(), path.end(), child->itemId) != path.end();
        if (!onPath && level + 1 <= kMaxDepth) {
            path.push_back(child->itemId);
            buildChildren(boxes, child->itemId, level + 1, path);
            path.pop_back();
        }
    }
    return std::floor(boxes.bottom());
}
