/*
 * Runs the shown unit's check and leads from the start button to the report page.
 * beginCheckBtnClick hands this page to the facade as delegate, the callbacks drive the overlay,
 * and onFinished ends the check and opens the report. Two states are kept apart: m_checking says
 * that a check was begun and not yet ended here, while isRunning tells only whether the overlay is
 * visible. Finishing, going back and destruction each end the check.
 */
#include "ui/diagnosis/KSDiagModeUnitViewController.h"

#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr int kConnected = 3;
constexpr double kStartBarHeight = 60;
}  // namespace

KSDiagModeUnitViewController::~KSDiagModeUnitViewController() {
    // The facade keeps this page as the check's delegate without holding it.
    if (m_checking) {
        _DEZUVUuid_t ignored{};
        KSDiagServices::shared().endCheckUnit(false, &ignored);
    }
}

void KSDiagModeUnitViewController::loadView() {
    KSDiagModeUnitPageController::loadView();
    const ui::Rect b = contentView->bounds();
    // The table gives up the bottom 60 points to the start bar. With a content height of 500 it
    // ends at 440, and the button runs from 448 to 492, leaving 8 points above and below.
    contentTableView->setFrame(ui::Rect(0, 0, b.width(), b.height() - kStartBarHeight));
    beginCheckBtn = std::make_shared<ui::Button>(ui::Rect(20, b.height() - kStartBarHeight + 8, b.width() - 40, 44));
    beginCheckBtn->setBackgroundColor(ui::Color::accent());
    beginCheckBtn->setTitle(StaticTools::getUILocalString("KSDiagModeUnitBeginCheck"));
    beginCheckBtn->setTitleColor(ui::Color::white());
    beginCheckBtn->setCornerRadius(5);
    contentView->addSubview(beginCheckBtn);
    runStageView = std::make_shared<ui::View>(contentView->bounds());
    runStageView->setBackgroundColor(ui::Color::black(0.6));
    runProgressContentLabel = std::make_shared<ui::Label>(ui::Rect(20, b.height() / 2 - 50, b.width() - 40, 40));
    runProgressContentLabel->setTextColor(ui::Color::white());
    runProgressContentLabel->setAlignment(ui::TextAlignment::Center);
    runStageView->addSubview(runProgressContentLabel);
    runProgressView = std::make_shared<ui::ProgressView>(ui::Rect(20, b.height() / 2, b.width() - 40, 4));
    runStageView->addSubview(runProgressView);
    // Added last, so that the overlay lies above both the table and the start button.
    contentView->addSubview(runStageView);
}

void KSDiagModeUnitViewController::viewDidLoad() {
    KSDiagModeUnitPageController::viewDidLoad();
    beginCheckBtn->addAction(ui::ControlEvent::TouchUpInside,
                             ui::Action(std::weak_ptr<ui::ViewController>(weak_from_this()),
                                        bind(&KSDiagModeUnitViewController::beginCheckBtnClick)));
    // isRunning goes by the overlay's visibility, so one left showing would disable the menu and
    // make the start button report a running check.
    runStageView->setHidden(true);
}

void KSDiagModeUnitViewController::showRun(double progress, const std::string& text) {
    runProgressView->setProgress(progress);
    runProgressContentLabel->setText(text);
    runStageView->setHidden(false);
}

void KSDiagModeUnitViewController::hideRun() {
    runProgressView->setProgress(0);
    runProgressContentLabel->setText(std::string());
    runStageView->setHidden(true);
}

void KSDiagModeUnitViewController::beginCheckBtnClick() {
    auto& s = KSDiagServices::shared();
    if (!s.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    // A run without items checks nothing, and its report could only pass.
    if (!dashBoard || !dashBoard->modeDB || dashBoard->modeDB->totalItemNodeCnt() <= 0) {
        alertKey("KSDiagModeUnitNoCheckItem");
        return;
    }
    if (!idxInfo) return;
    // Either state blocks a second start: a check already begun, or an overlay that a callback has
    // opened.
    if (m_checking || isRunning()) {
        alertKey("KSDiagCheckRunning");
        return;
    }
    if (s.vehicleConnectStatus(s.curSelVehicle()) != kConnected) {
        alertKey(notConnectedKey());
        return;
    }
    if (!s.beginCheckUnit(idxInfo->uuid, this)) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    // Set only once the facade has accepted the check, so a refused start leaves the destructor
    // nothing to end.
    m_checking = true;
    showRun(0, "...");
}

void KSDiagModeUnitViewController::onModeDiagBegined(const DEZUVText& text) { showRun(0, text.value_or(std::string())); }

void KSDiagModeUnitViewController::onModeDiagStepd(const DEZUVText& text, int finishedPercent) {
    // A step that finds the overlay hidden opens it at zero with its text; its percent is not
    // used. Later steps scale theirs, so 45 becomes 0.45.
    if (!isRunning()) {
        showRun(0, text.value_or(std::string()));
        return;
    }
    runProgressContentLabel->setText(text.value_or(std::string()));
    runProgressView->setProgress(finishedPercent / 100.0);
}

void KSDiagModeUnitViewController::onFinished(int result, const _DEZUVUuid_t& reportID) {
    auto& s = KSDiagServices::shared();
    _DEZUVUuid_t ignored{};
    // The check is ended on failure as well as success, before the flag is cleared. The id written
    // here is dropped because reportID already names the report.
    s.endCheckUnit(false, &ignored);
    m_checking = false;
    hideRun();
    if (result != 0) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    auto report = instantiate<KSDiagModeUnitReportViewController>("KSDiagModeUnitReportViewController");
    if (!report) return;
    // The three ids must be set before the push, since the report page reads them in viewDidLoad
    // to open or download its report.
    report->vehicleUuid = s.curSelVehicle();
    report->unitUuid = idxInfo ? idxInfo->uuid : _DEZUVUuid_t{};
    report->reportUuid = reportID;
    push(report);
}

void KSDiagModeUnitViewController::goBack() {
    _DEZUVUuid_t ignored{};
    // Called whether or not a check is under way. Clearing the flag before the pop keeps the
    // destructor from ending it a second time.
    KSDiagServices::shared().endCheckUnit(false, &ignored);
    m_checking = false;
    popSelf(true);
}

bool KSDiagModeUnitViewController::removeUnitFromFacade() {
    auto& s = KSDiagServices::shared();
    // Removes the unit from the currently selected vehicle only, the same vehicle the check runs
    // on.
    return s.removeUnitInVehicle(idxInfo->uuid, s.curSelVehicle());
}
