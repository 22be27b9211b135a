#pragma once

#include <memory>

#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/diagnosis/KSDiagUnitSelViewControllerDelegate.h"
#include "ui/diagnosis/KSUnitPickPage.h"

// The choice of my diagnosis units, mode and trace alike, that a vehicle
// does not use yet: a tap hands the unit's id to the delegate and pops.
class KSDiagUnitSelViewController : public KSUnitPickPage<DEZUVDiagUnitIdxInfo> {
public:
    std::weak_ptr<KSDiagUnitSelViewControllerDelegate> delegate;

    void viewDidLoad() override;

protected:
    void tellChosen(const _DEZUVUuid_t& unit) override;
    const char* noTitleKeyOf(const DEZUVDiagUnitIdxInfo& info) const override {
        return KSDiagNoTitleKey(info.uuid, "KSDiagNoTitleUnit");
    }
};
