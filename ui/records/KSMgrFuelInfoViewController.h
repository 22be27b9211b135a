#pragma once

#include "client/facade/DEZUVFuelCurInfo.h"
#include "ui/records/KSRecordsInfoViewController.h"

// The fuel figures of the selected vehicle: the instant and average
// consumption (the instant unit per time or per distance by `gasCalcKind`),
// fuel and its cost while driving and while idling, and their begin. The
// running and the accumulated page differ only in the facade calls.
class KSMgrFuelInfoViewController : public KSRecordsInfoViewController {
public:
    DEZUVFuelCurInfo fuelInfo;
    std::shared_ptr<ui::Label> instantGasLabel;
    std::shared_ptr<ui::Label> avgGasLabel;
    std::shared_ptr<ui::Label> dynamicGasUseLabel;
    std::shared_ptr<ui::Label> staticGasUseLabel;
    std::shared_ptr<ui::Label> dynamicGasSpendLabel;
    std::shared_ptr<ui::Label> staticGasSpendLabel;
    std::shared_ptr<ui::Label> dynamicGasSpendUnitLabel;
    std::shared_ptr<ui::Label> staticGasSpendUnitLabel;
    std::shared_ptr<ui::Label> staticInstantGasUnitLabel;
    std::shared_ptr<ui::Label> dynamicInstantGasUnitLabel;
    std::shared_ptr<ui::Label> avgGasUnitLabel;
    std::shared_ptr<ui::Label> dynamicGasUseUnitLabel;
    std::shared_ptr<ui::Label> staticGasUseUnitLabel;

    // A failed read leaves the cleared record: zeros and no date, under the
    // wait view while an account is signed in.
    void fillData() override;
    void onVehicleFuelUpdate(const _DEZUVUuid_t&) override { fillData(); }

protected:
    virtual bool readFigures(DEZUVFuelCurInfo* info, const _DEZUVUuid_t& vehicle) = 0;
    void buildRows() override;
};
