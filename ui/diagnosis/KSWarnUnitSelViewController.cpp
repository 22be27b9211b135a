/*
 * Sets up the picker page with the tab services' unit count, index lookup and in-vehicle test, and
 * passes a chosen unit to a living delegate.
 */
#include "ui/diagnosis/KSWarnUnitSelViewController.h"

#include "ui/diagnosis/KSDiagTabServices.h"

void KSWarnUnitSelViewController::viewDidLoad() {
    auto& tab = KSDiagTabServices::shared();
    setUpPicker("KSWarnUnitSelViewController_title", "KSWarnNoTitleUnit", "KSWarnUnitSelEmpty", tab.getWarnUnitCnt(),
                tab.getWarnUnitIdxInfoAtIdx, tab.hasWarnUnitInVehicle);
}

void KSWarnUnitSelViewController::tellChosen(const _DEZUVUuid_t& unit) {
    if (auto d = delegate.lock()) d->warnUnitSelViewController(*this, unit);
}
