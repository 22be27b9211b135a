/*
 * Shows one trace report and downloads it first if it cannot be opened at once. viewDidLoad tries
 * to open it at the service; if that fails, it starts a download with this page as the delegate
 * and shows the wait view until onFinished. The summary and the table rows read whichever report
 * is open at the service, so the page holds no copy. m_reportOpen and m_downloading record what
 * still has to be ended, and release ends it on the way back or in the destructor. Tapping a row
 * pushes a page with all samples of that item.
 */
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"

#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceUnitReportSamplesViewController.h"
#include "ui/diagnosis/UIDiagTraceReportItemView.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kSummaryRow = 28;

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

std::string amount(int n, const char* unit) { return ui::StringFormat::render("%d%@", {n, local(unit)}, std::string()); }

std::string amounts(int n, const char* unit, int m, const char* unit2) {
    return ui::StringFormat::render("%d%@%d%@", {n, local(unit), m, local(unit2)}, std::string());
}

// A value with the item's unit right after it.
std::string withUnit(const DEZUVMonitorItemValue& v, const DEZUVMonitorItem& item) {
    const std::string text = v.stringValue.value_or(std::string());
    const std::string unit = item.unit.value_or(std::string());
    return unit.empty() ? text : ui::StringFormat::render("%@%@", {text, unit}, text);
}

// Adds a caption and an empty value label, and returns the value label for fillSummary to write
// to. Row n starts at 8 + 28n, so the three rows start at 8, 36 and 64.
std::shared_ptr<ui::Label> summaryRow(ui::View& stage, int row, const char* captionKey) {
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 8 + row * kSummaryRow, 120, kSummaryRow), local(captionKey));
    caption->setTextColor(ui::Color::gray(0.4));
    stage.addSubview(caption);
    auto value = std::make_shared<ui::Label>(ui::Rect(135, 8 + row * kSummaryRow, 170, kSummaryRow));
    stage.addSubview(value);
    return value;
}
}  // namespace

std::string KSDiagTraceUnitReportViewController::spendTimeText(int d) {
    // d is in milliseconds. The result names at most two neighbouring units and leaves the smaller
    // one out when it is zero.
    if (d < 1000) return amount(d, "MilliSecond");
    // 2500 gives 2 seconds and 500 milliseconds, 2000 just 2 seconds.
    if (d < 60000) return d % 1000 ? amounts(d / 1000, "Second", d % 1000, "MilliSecond") : amount(d / 1000, "Second");
    // 125400 gives 125400 / 60000 = 2 minutes and 125 % 60 = 5 seconds; the 400 milliseconds are
    // dropped. 120400 gives just 2 minutes.
    if (d < 3600000)
        return (d / 1000) % 60 ? amounts(d / 60000, "Minite", (d / 1000) % 60, "Second") : amount(d / 60000, "Minite");
    // 5430000 gives 1 hour and 90 % 60 = 30 minutes, and the last 30 seconds are dropped. Hours
    // are the largest unit, so 90000000 reads as 25 hours.
    return (d / 60000) % 60 ? amounts(d / 3600000, "Hour", (d / 60000) % 60, "Minite") : amount(d / 3600000, "Hour");
}

KSDiagTraceUnitReportViewController::~KSDiagTraceUnitReportViewController() {
    // The facade keeps a plain pointer to this page while the download runs.
    release();
}

void KSDiagTraceUnitReportViewController::loadView() {
    KSDiagPageController::loadView();
    const ui::Rect b = contentView->bounds();
    contentStageView = std::make_shared<ui::View>(b);
    contentStageView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    contentView->addSubview(contentStageView);
    checkDateLabel = summaryRow(*contentStageView, 0, "KSDiagTraceUnitReportCheckDate");
    spendTimeLabel = summaryRow(*contentStageView, 1, "KSDiagTraceUnitReportSpendTime");
    checkItemCntLabel = summaryRow(*contentStageView, 2, "KSDiagTraceUnitReportCheckItemCnt");
    // Three rows of 28 with 8 points above and below put the table's top at 100.
    const double top = 16 + 3 * kSummaryRow;
    myTableView = std::make_shared<ui::TableView>(ui::Rect(0, top, b.width(), b.height() - top));
    myTableView->setBackgroundColor(ui::Color::white());
    myTableView->setRowHeight(kRowHeight);
    myTableView->registerCell("CheckItemCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("CheckItemCell");
        auto title = std::make_shared<ui::Label>(ui::Rect(10, 4, 300, 22));
        // The tags 100 to 103 are how cellForRow finds the title, the first value, the last value
        // and the graph in a reused cell. The captions need no tag, as their text is the same in
        // each row.
        title->setTag(100);
        title->setFont(ui::Font::boldSystem(15));
        cell->contentView()->addSubview(title);
        auto firstCaption = std::make_shared<ui::Label>(ui::Rect(10, 26, 50, 20), local("KSTraceReportFirstValue"));
        firstCaption->setFont(ui::Font::system(13));
        firstCaption->setTextColor(ui::Color::gray(0.4));
        cell->contentView()->addSubview(firstCaption);
        auto first = std::make_shared<ui::Label>(ui::Rect(60, 26, 95, 20));
        first->setTag(101);
        first->setFont(ui::Font::system(13));
        cell->contentView()->addSubview(first);
        auto lastCaption = std::make_shared<ui::Label>(ui::Rect(160, 26, 50, 20), local("KSTraceReportLastValue"));
        lastCaption->setFont(ui::Font::system(13));
        lastCaption->setTextColor(ui::Color::gray(0.4));
        cell->contentView()->addSubview(lastCaption);
        auto last = std::make_shared<ui::Label>(ui::Rect(210, 26, 95, 20));
        last->setTag(102);
        last->setFont(ui::Font::system(13));
        cell->contentView()->addSubview(last);
        // The graph starts at 50, below the texts, and its height leaves 6 points free at the
        // bottom of the row.
        auto graph = std::make_shared<UIDiagTraceReportItemView>(ui::Rect(10, 50, 300, kRowHeight - 56));
        graph->setTag(103);
        cell->contentView()->addSubview(graph);
        return cell;
    });
    contentStageView->addSubview(myTableView);

    // The wait view covers the same area as the content and is added after it, so it lies on top.
    // It stays hidden until a download has been accepted.
    waitStageView = std::make_shared<ui::View>(b);
    waitStageView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    waitStageView->setHidden(true);
    waitActivityIndicatorView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray,
                                                                        ui::Rect(b.width() / 2 - 20, 120, 40, 40));
    waitStageView->addSubview(waitActivityIndicatorView);
    contentView->addSubview(waitStageView);
}

void KSDiagTraceUnitReportViewController::viewDidLoad() {
    setUpBar("KSDiagTraceUnitReportViewController_title", "btn_share_common", "btn_share_pressed",
             bind(&KSDiagTraceUnitReportViewController::goShare));
    auto me = self<KSDiagTraceUnitReportViewController>();
    myTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    myTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    auto& s = KSDiagServices::shared();
    if (s.beginRelReport(vehicleUuid, unitUuid, reportUuid)) {
        // Set only after a successful open, because release calls endRelReport on the strength of
        // this flag and numberOfRows reads the service only when it is set.
        m_reportOpen = true;
        showContent();
        return;
    }
    // There is no report to show yet. The content stays hidden until showContent, and so also
    // after a refused or failed download.
    contentStageView->setHidden(true);
    if (!s.beginDownloadReport(reportUuid, vehicleUuid, unitUuid, this)) {
        // Nothing will answer a refused download: no wait without end, the
        // refusal is said as the mode report says it.
        alertKey(s.isOnlineLogined() ? "DEZUV_Ret_failed" : "User_Info_Offline");
        return;
    }
    // A refused download returns before this line, so release will not try to end one that never
    // started.
    m_downloading = true;
    waitStageView->setHidden(false);
    waitActivityIndicatorView->startAnimating();
}

void KSDiagTraceUnitReportViewController::fillSummary() {
    auto& s = KSDiagServices::shared();
    auto info = s.getRelReportInfo();
    // Without report info the date is left blank, while the other two fields are still filled from
    // the service.
    checkDateLabel->setText(info ? KSDiagReportBoxes::reportTime(info->beginTime) : std::string());
    spendTimeLabel->setText(spendTimeText(s.getRelTraceReportSpendMilliSecond()));
    checkItemCntLabel->setText(ui::StringFormat::render("%d", {s.getRelTraceReportCheckItemCnt()}, "0"));
}

void KSDiagTraceUnitReportViewController::showContent() {
    // Reached from viewDidLoad when the report opens at once, and from onFinished after a
    // download. In the first case the wait view is still hidden and its indicator was never
    // started.
    fillSummary();
    contentStageView->setHidden(false);
    waitStageView->setHidden(true);
    waitActivityIndicatorView->stopAnimating();
    myTableView->reloadData();
}

void KSDiagTraceUnitReportViewController::onFinished(int result) {
    // The download stays open at the facade after its outcome, with this
    // page as its delegate, until it is ended: back or the destructor does.
    if (result != 0) {
        waitStageView->setHidden(true);
        waitActivityIndicatorView->stopAnimating();
        // Only -21 gets the network message; each other nonzero result gets the general failure
        // text.
        alertKey(result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed");
        return;
    }
    // The download stored the report: it opens now; one that still does not
    // open shows an empty report rather than another's.
    m_reportOpen = KSDiagServices::shared().beginRelReport(vehicleUuid, unitUuid, reportUuid);
    showContent();
}

void KSDiagTraceUnitReportViewController::release() {
    // Each flag is cleared before its end call, so running this again does nothing. That matters
    // because goBack calls it and the destructor calls it once more. The download is ended before
    // the report is closed.
    auto& s = KSDiagServices::shared();
    if (m_downloading) {
        m_downloading = false;
        s.endDownloadReport();
    }
    if (m_reportOpen) {
        m_reportOpen = false;
        s.endRelReport();
    }
}

void KSDiagTraceUnitReportViewController::goBack() {
    // Ends a download that may still run, whatever this page knows of it.
    KSDiagServices::shared().endDownloadReport();
    // The download was ended just above, so the flag is cleared to keep release from ending it a
    // second time. release then only has an open report left to close.
    m_downloading = false;
    release();
    // Back returns to myRootController and skips the pages in between, but only if that page is
    // found in the navigation stack. If it is gone or not in the stack, just this page is popped.
    auto root = myRootController.lock();
    auto nav = navigationController();
    if (root && nav) {
        for (const auto& vc : nav->viewControllers())
            if (vc == root) {
                nav->popToViewController(root, true);
                return;
            }
    }
    popSelf(true);
}

void KSDiagTraceUnitReportViewController::goShare() {
    // The content stage is what gets shared, that is the summary and the table. It is null until
    // loadView has run.
    if (contentStageView)
        StaticTools::toShareWithView(
            *contentStageView, *this,
            KSDiagUnitShareText("KSDiagShareTraceReportFormat", unitUuid, "KSDiagNoTitleTraceUnit"));
}

int KSDiagTraceUnitReportViewController::numberOfRows(ui::TableView&, int) {
    // Without an open report the count is not asked for, since the service might answer for
    // another report. A negative count is treated as no rows.
    return m_reportOpen ? std::max(0, KSDiagServices::shared().getRelTraceReportCheckItemCnt()) : 0;
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitReportViewController::cellForRow(ui::TableView& table,
                                                                                  ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("CheckItemCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    auto& s = KSDiagServices::shared();
    // Each row gets an item of its own, because the graph is handed the pointer and draws later. A
    // buffer reused between rows would change under graphs that are already set up.
    auto item = std::make_shared<DEZUVMonitorItem>();
    s.getRelTraceReportCheckItem(item.get(), ip.row);
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) l->setText(item->title.value_or(""));
    DEZUVMonitorItemValue value;
    s.getRelTraceReportItemFirstValue(&value, item->itemId);
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101))) l->setText(withUnit(value, *item));
    // The same buffer now takes the last value. Without the clearing, an item with no last value
    // could repeat its first one.
    value.clear();
    s.getRelTraceReportItemLastValue(&value, item->itemId);
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(102))) l->setText(withUnit(value, *item));
    if (auto graph = std::dynamic_pointer_cast<UIDiagTraceReportItemView>(cell->viewWithTag(103))) {
        graph->setMonitorItem(item);
        graph->setMonitorValueSamples(s.getRelTraceReportItemAllValue(item->itemId));
        graph->setCornerRadius(5);
        // Clipping makes the rounded corners cut off what the graph draws.
        graph->setClipsToBounds(true);
        // A reused cell may still show the former item's curve, so a redraw is asked for after the
        // new data is set.
        graph->setNeedsDisplay();
    }
    return cell;
}

void KSDiagTraceUnitReportViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    auto& s = KSDiagServices::shared();
    auto item = std::make_shared<DEZUVMonitorItem>();
    // Rows keep no item of their own, so it is read again by the row index that cellForRow also
    // used.
    s.getRelTraceReportCheckItem(item.get(), ip.row);
    auto samples = instantiate<KSDiagTraceUnitReportSamplesViewController>("KSDiagTraceUnitReportSamplesViewController");
    if (!samples) return;
    // Both fields are set before the push, because the samples page reads them as soon as its
    // table loads.
    samples->monitorItem = item;
    samples->samples = s.getRelTraceReportItemAllValue(item->itemId);
    push(samples);
}
