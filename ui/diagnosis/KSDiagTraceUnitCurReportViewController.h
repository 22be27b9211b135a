#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagDelegate.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"

// The running trace check: started when the page loads, it shows the check's
// status, its elapsed time and the check items with their last values while
// the facade reports progress, and opens the trace report when the check
// ends or is stopped with a report. Back before anything is recorded stops
// the check without a report, and the page it returns to says so; Back
// while values are being recorded asks first: keep them as a report (as
// Stop does), discard them, or go on recording.
class KSDiagTraceUnitCurReportViewController : public KSDiagPageController,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate,
                                              public DEZUVDiagDelegate {
public:
    ~KSDiagTraceUnitCurReportViewController() override;

    _DEZUVUuid_t unitUuid{};
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::weak_ptr<ui::ViewController> myRootController;

    std::shared_ptr<ui::View> wholeStageView;
    std::shared_ptr<ui::Label> curStatusLabel;
    std::shared_ptr<ui::Label> spendTimeLabel;
    std::shared_ptr<ui::TableView> contentTabelView;
    std::shared_ptr<ui::Button> stopBtn;
    std::shared_ptr<ui::ActivityIndicator> waitActivityIndicatorView;

    // Whether this page holds the facade's check slot.
    bool ownsCheck() const { return m_ownsCheck; }

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goShare();
    void onStopBtnClicked();

    void onTraceDiagBegin() override;
    void onTraceDiagUpdate() override;
    void onFinished(int result, const _DEZUVUuid_t& reportID) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;

    // The buttons of the question Back asks while recording.
    static constexpr int kBackCancel = 0, kBackDiscard = 1, kBackKeep = 2;

private:
    void askBeforeLeaving();
    // Stops the check without a report and pops, said on the page below.
    void leaveWithoutReport();
    // Ends the facade's check (keeping its report or not) once.
    int endCheck(bool keep, _DEZUVUuid_t* reportUuid);
    void openReport(const _DEZUVUuid_t& reportUuid);
    void checkRefused();

    DEZUVMonitorItem monitorItem;
    DEZUVMonitorItemValue monitorItemValue;
    bool m_ownsCheck = false;
    // Values are being recorded (the check reported its start).
    bool m_recording = false;
    std::shared_ptr<ui::AlertView> m_backQuestion;
};
