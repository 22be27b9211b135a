#pragma once

#include "client/facade/DEZUVDriveRecordCurInfo.h"
#include "ui/records/KSRecordsInfoViewController.h"

// The seven drive figures of the selected vehicle: distance, drive plus idle
// time, fuel and its cost while driving and while idling, and their begin.
// The current-tour and the accumulated page differ in the facade calls and
// in how they write the numbers.
class KSMgrDRInfoViewController : public KSRecordsInfoViewController {
public:
    DEZUVDriveRecordCurInfo drInfo;
    std::shared_ptr<ui::Label> distLabel;
    std::shared_ptr<ui::Label> timeMiniteLabel;
    std::shared_ptr<ui::Label> timeUnitLabel;
    std::shared_ptr<ui::Label> driveGasUseLabel;
    std::shared_ptr<ui::Label> idleGasUseLabel;
    std::shared_ptr<ui::Label> driveGasSpendLabel;
    std::shared_ptr<ui::Label> idleGasSpendLabel;
    std::shared_ptr<ui::Label> driveGasSpendUnitLabel;
    std::shared_ptr<ui::Label> idleGasSpendUnitLabel;
    std::shared_ptr<ui::Label> driveGasUseUnitLabel;
    std::shared_ptr<ui::Label> idleGasUseUnitLabel;

    // A failed read leaves the cleared figures: zeros and no date, under the
    // wait view while an account is signed in.
    void fillData() override;
    // Figures of any vehicle: the page shows the selected one all the same.
    void onVehicleDRUpdate(const _DEZUVUuid_t&) override { fillData(); }

protected:
    virtual bool readFigures(DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& vehicle) = 0;
    virtual std::string distanceText(int metres) const = 0;
    virtual std::string timeText(int seconds) const = 0;
    virtual std::string figureText(float value) const = 0;
    // The unit of the time row for that many seconds.
    virtual std::string timeUnitKey(int seconds) const = 0;
    void buildRows() override;
};
