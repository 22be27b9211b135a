/*
 * Fills the shared unit picker with the account's units and the test for those already in the
 * vehicle, then passes the pick to a living delegate.
 */
#include "ui/diagnosis/KSDiagUnitSelViewController.h"

#include "ui/diagnosis/KSDiagTabServices.h"

void KSDiagUnitSelViewController::viewDidLoad() {
    auto& tab = KSDiagTabServices::shared();
    setUpPicker("KSDiagUnitSelViewController_title", "KSDiagNoTitleUnit", "KSDiagUnitSelEmpty", tab.getUnitCnt(),
                tab.getUnitIdxInfoAtIdx, tab.hasUnitInVehicle);
}

void KSDiagUnitSelViewController::tellChosen(const _DEZUVUuid_t& unit) {
    if (auto d = delegate.lock()) d->diagUnitSelViewController(*this, unit);
}
