#pragma once

#include <memory>

#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "ui/diagnosis/KSUnitPickPage.h"
#include "ui/diagnosis/KSWarnUnitSelViewControllerDelegate.h"

// The picker of my warning units that a vehicle does not use yet: a tap
// hands the unit's id to the delegate and pops.
class KSWarnUnitSelViewController : public KSUnitPickPage<DEZUVWarnUnitIdxInfo> {
public:
    std::weak_ptr<KSWarnUnitSelViewControllerDelegate> delegate;

    void viewDidLoad() override;

protected:
    void tellChosen(const _DEZUVUuid_t& unit) override;
};
