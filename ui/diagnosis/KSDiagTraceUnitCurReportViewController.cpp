/*
 * Runs a trace check for one unit and shows its progress. Loading the page asks for the facade's
 * check slot and names the page as delegate; the callbacks then refresh the labels and the table,
 * which reads its items from the services on each reload. Stop, Back, a check that finishes by
 * itself and the destructor all give the slot back through endCheck, and m_ownsCheck makes sure
 * this happens once. A page that was refused the slot tells the user and leaves.
 */
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kStatusRow = 36, kButtonRow = 60;

// A missing condition, a missing leaf list and an empty one all count as no condition.
bool hasLeaves(const std::shared_ptr<DEZUVDiagTraceCond>& c) { return c && c->leafConds && !c->leafConds->empty(); }
}  // namespace

// Covers a page that goes away without Stop or Back; the report is discarded.
KSDiagTraceUnitCurReportViewController::~KSDiagTraceUnitCurReportViewController() {
    // The facade keeps a plain pointer to this page while the check is open.
    if (m_ownsCheck) endCheck(false, nullptr);
}

void KSDiagTraceUnitCurReportViewController::loadView() {
    // The base builds contentView, whose bounds the layout below is measured from.
    KSDiagPageController::loadView();
    const ui::Rect b = contentView->bounds();
    wholeStageView = std::make_shared<ui::View>(b);
    wholeStageView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    contentView->addSubview(wholeStageView);
    curStatusLabel = std::make_shared<ui::Label>(ui::Rect(15, 6, 190, kStatusRow));
    wholeStageView->addSubview(curStatusLabel);
    spendTimeLabel = std::make_shared<ui::Label>(ui::Rect(15, 6 + kStatusRow, 190, kStatusRow));
    wholeStageView->addSubview(spendTimeLabel);
    waitActivityIndicatorView =
        std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray, ui::Rect(b.width() - 60, 20, 40, 40));
    waitActivityIndicatorView->setHidesWhenStopped(true);
    wholeStageView->addSubview(waitActivityIndicatorView);
    // The two status rows take 6 to 78, and 6 more makes top 84. In a view 480 high the table gets
    // 480 - 84 - 60 = 336 and ends at 420, and the button runs from 430 to 470.
    const double top = 12 + 2 * kStatusRow;
    contentTabelView = std::make_shared<ui::TableView>(ui::Rect(0, top, b.width(), b.height() - top - kButtonRow));
    contentTabelView->setBackgroundColor(ui::Color::white());
    // The tags 100 and 101 are how cellForRow finds the title and value labels again, so they must
    // change together.
    contentTabelView->registerCell("ItemCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ItemCell");
        cell->setSelectionColor(std::nullopt);
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, 180, 44));
        title->setTag(100);
        cell->contentView()->addSubview(title);
        auto value = std::make_shared<ui::Label>(ui::Rect(195, 0, 110, 44));
        value->setTag(101);
        value->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(value);
        return cell;
    });
    wholeStageView->addSubview(contentTabelView);
    stopBtn = std::make_shared<ui::Button>(ui::Rect(20, b.height() - kButtonRow + 10, b.width() - 40, 40));
    stopBtn->setBackgroundColor(ui::Color::rgb255(249, 3, 43));
    stopBtn->setCornerRadius(5);
    stopBtn->setTitle(StaticTools::getUILocalString("KSTraceCheckStop"));
    stopBtn->setTitleColor(ui::Color::white());
    wholeStageView->addSubview(stopBtn);
}

void KSDiagTraceUnitCurReportViewController::viewDidLoad() {
    setUpBar("KSDiagTraceUnitCurReportViewController_title", StaticTools::getUILocalString("btn_share_common"),
             StaticTools::getUILocalString("btn_share_pressed"), bind(&KSDiagTraceUnitCurReportViewController::goShare));
    stopBtn->addAction(ui::ControlEvent::TouchUpInside,
                       ui::Action(shared_from_this(), bind(&KSDiagTraceUnitCurReportViewController::onStopBtnClicked)));
    auto me = self<KSDiagTraceUnitCurReportViewController>();
    contentTabelView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    contentTabelView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));

    // The answer is kept because everything later depends on it: without the slot, endCheck, Stop
    // and the destructor leave the facade's check alone.
    m_ownsCheck = KSDiagServices::shared().beginCheckUnit(unitUuid, this);
    curStatusLabel->setText(StaticTools::getUILocalString("KSTraceCheckStatus_NoBegined"));
    spendTimeLabel->setText("0");
    auto trace = dashBoard ? dashBoard->traceDB : nullptr;
    // Both conditions given: the check ends by itself.
    if (trace && hasLeaves(trace->beginCond) && hasLeaves(trace->endCond)) stopBtn->setHidden(true);
    if (!m_ownsCheck) {
        // Another check holds the slot, or the vehicle went: nothing will ever
        // report here, and the slot is not this page's to end. The page goes
        // once it is on the stack.
        if (auto loop = ui::MainLoop::current())
            loop->post(bind(&KSDiagTraceUnitCurReportViewController::checkRefused), me);
        // Returns before the spinner starts, as no callback would come to stop it.
        return;
    }
    waitActivityIndicatorView->startAnimating();
    contentTabelView->reloadData();
}

void KSDiagTraceUnitCurReportViewController::checkRefused() {
    alertKey("DEZUV_Ret_failed");
    popSelf(true);
}

// Answers 1 when the page holds no slot. The flag is cleared before the facade is called, so a
// nested call finds nothing to end. The facade is given a place for the report id in any case; a
// caller that passes null has the id dropped.
int KSDiagTraceUnitCurReportViewController::endCheck(bool keep, _DEZUVUuid_t* reportUuid) {
    if (!m_ownsCheck) return 1;
    m_ownsCheck = false;
    _DEZUVUuid_t dropped{};
    return KSDiagServices::shared().endCheckUnit(keep, reportUuid ? reportUuid : &dropped);
}

void KSDiagTraceUnitCurReportViewController::goBack() {
    // Once values are being recorded, Back would throw them away: the person
    // chooses, keeping them as a report, dropping them, or going on.
    if (m_ownsCheck && m_recording) {
        // A second Back while the question shows doesn't stack another one.
        if (!m_backQuestion || !m_backQuestion->visible()) askBeforeLeaving();
        return;
    }
    leaveWithoutReport();
}

void KSDiagTraceUnitCurReportViewController::askBeforeLeaving() {
    // The order of the titles must match kBackCancel 0, kBackDiscard 1 and kBackKeep 2.
    auto ask = std::make_shared<ui::AlertView>(
        StaticTools::getUILocalString("KSTraceCheckBackAsk"), StaticTools::getUILocalString("KSTraceCheckBackAskInfo"),
        std::vector<std::string>{StaticTools::getUILocalString("btn_cancel"),
                                 StaticTools::getUILocalString("KSTraceCheckBackDiscard"),
                                 StaticTools::getUILocalString("KSTraceCheckBackKeep")});
    // The page holds the alert and the alert holds the handler, so a strong pointer here would
    // keep the page alive in a cycle.
    std::weak_ptr<KSDiagTraceUnitCurReportViewController> weak = self<KSDiagTraceUnitCurReportViewController>();
    ask->setHandler(
        [weak](int index) {
            auto s = weak.lock();
            // The check may have ended by itself while the question showed:
            // its report is open, and nothing is left to keep or drop.
            if (!s || !s->m_ownsCheck) return;
            // Cancel matches neither branch, and the check goes on.
            if (index == kBackDiscard) s->leaveWithoutReport();
            else if (index == kBackKeep) s->onStopBtnClicked();
        },
        weak);
    m_backQuestion = ask;
    ask->show();
}

void KSDiagTraceUnitCurReportViewController::leaveWithoutReport() {
    // Read before endCheck clears the flag. When the check was already over it is false, and no
    // message about a missing report appears.
    const bool ended = m_ownsCheck;
    endCheck(false, nullptr);
    waitActivityIndicatorView->stopAnimating();
    // Taken before the pop, which may let this page go.
    const auto root = myRootController.lock();
    popSelf(true);
    // The recording does not go on behind the page and leaves no report: the
    // page it returns to says so, or the empty report list would leave the
    // user guessing.
    if (ended && root) KSMsg::showShortTermMsg(*root, StaticTools::getUILocalString("KSTraceCheckBackNoReport"));
}

void KSDiagTraceUnitCurReportViewController::goShare() {
    if (wholeStageView)
        StaticTools::toShareWithView(*wholeStageView, *this,
                                     KSDiagUnitShareText("KSDiagShareTraceRunFormat", unitUuid, "KSDiagNoTitleTraceUnit"));
}

void KSDiagTraceUnitCurReportViewController::onStopBtnClicked() {
    // A press after the check has ended does nothing, so no second report opens.
    if (!m_ownsCheck) return;
    _DEZUVUuid_t report{};
    const int answer = endCheck(true, &report);
    waitActivityIndicatorView->stopAnimating();
    // Only the answer 11 opens the report, with the id endCheck filled in. Any other answer closes
    // the page.
    if (answer == 11) openReport(report);
    else popSelf(true);
}

// Either callback marks the recording as started, so a missed begin is made up for by the next
// update.
void KSDiagTraceUnitCurReportViewController::onTraceDiagBegin() { onTraceDiagUpdate(); }

void KSDiagTraceUnitCurReportViewController::onTraceDiagUpdate() {
    m_recording = true;
    curStatusLabel->setText(StaticTools::getUILocalString("KSTraceCheckStatus_Begined"));
    const int ms = KSDiagServices::shared().getCurTraceReportSpendMilliSecond();
    // Splits the time into seconds and the remaining milliseconds: 12345 gives 12 and 345. 5 gives
    // 0 and 5, so any padding is up to the format text.
    spendTimeLabel->setText(ui::format("KSTraceCheckSpendMSFormat", ms / 1000, ms % 1000));
    contentTabelView->reloadData();
}

void KSDiagTraceUnitCurReportViewController::onFinished(int result, const _DEZUVUuid_t& reportID) {
    // Frees the facade's slot; the callback's own report id is the one shown.
    endCheck(false, nullptr);
    // A question about leaving is moot now.
    if (m_backQuestion && m_backQuestion->visible()) m_backQuestion->dismiss(0);
    waitActivityIndicatorView->stopAnimating();
    // 0 is success. Any other result closes the page and shows no report.
    if (result != 0) {
        popSelf(true);
        alertKey("DEZUV_Ret_failed");
        return;
    }
    openReport(reportID);
}

void KSDiagTraceUnitCurReportViewController::openReport(const _DEZUVUuid_t& reportUuid) {
    auto report = instantiate<KSDiagTraceUnitReportViewController>("KSDiagTraceUnitReportViewController");
    if (!report) return;
    // The report is tied to the vehicle selected at this moment.
    report->vehicleUuid = KSDiagServices::shared().curSelVehicle();
    report->unitUuid = unitUuid;
    report->reportUuid = reportUuid;
    report->myRootController = myRootController;
    push(report);
}

int KSDiagTraceUnitCurReportViewController::numberOfRows(ui::TableView&, int) {
    // A negative count from the facade becomes an empty table.
    return std::max(0, KSDiagServices::shared().getCurTraceReportCheckItemCnt());
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitCurReportViewController::cellForRow(ui::TableView& table,
                                                                                     ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    auto& t = KSDiagServices::shared();
    // One member serves all rows in turn, so it is cleared to keep the previous row's title out of
    // this one if the fetch fails.
    monitorItem.clear();
    t.getCurTraceReportCheckItem(&monitorItem, ip.row);
    if (auto title = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) {
        const std::string name = monitorItem.title.value_or(std::string());
        const std::string unit = monitorItem.unit.value_or(std::string());
        // A title "Speed" with the unit "km/h" becomes "Speed(km/h)"; without a unit the title
        // stands alone.
        title->setText(unit.empty() ? name : ui::StringFormat::render("%@(%@)", {name, unit}, name));
    }
    if (auto value = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101))) {
        monitorItemValue.clear();
        // An item without a value yet shows none, not the text a reused row had.
        value->setText(t.getCurTraceReportItemLastValue(&monitorItemValue, monitorItem.itemId)
                           ? monitorItemValue.stringValue.value_or(std::string())
                           : std::string());
    }
    return cell;
}
