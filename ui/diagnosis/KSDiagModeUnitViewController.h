#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "ui/diagnosis/KSDiagModeUnitPageController.h"

// The page of a mode unit of the current vehicle, whatever its start
// condition: the unit as the detail shows it, a start button that runs it by
// hand on the connected car with its stage and percent over the page, and its
// report once the run is done.
// While a run shows the menu does nothing; back always ends the check.
class KSDiagModeUnitViewController : public KSDiagModeUnitPageController, public DEZUVDiagDelegate {
public:
    std::shared_ptr<ui::View> runStageView;
    std::shared_ptr<ui::ProgressView> runProgressView;
    std::shared_ptr<ui::Label> runProgressContentLabel;
    std::shared_ptr<ui::Button> beginCheckBtn;

    ~KSDiagModeUnitViewController() override;
    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void beginCheckBtnClick();
    bool isRunning() const { return runStageView && !runStageView->hidden(); }

    void onFinished(int result, const _DEZUVUuid_t& reportID) override;
    void onModeDiagBegined(const DEZUVText& text) override;
    void onModeDiagStepd(const DEZUVText& text, int finishedPercent) override;

protected:
    std::string titleKey() const override { return "KSDiagModeUnitViewController_title"; }
    RowMetrics rootRowMetrics() const override { return {17, 280, 23}; }
    RowMetrics leafRowMetrics() const override { return {15, 270, 23}; }
    std::string deleteConfirmKey() const override { return "Tishi_DeleteVehicleUnit"; }
    bool removeUnitFromFacade() override;
    bool menuEnabled() const override { return !isRunning(); }

private:
    void showRun(double progress, const std::string& text);
    void hideRun();
    bool m_checking = false;
};
