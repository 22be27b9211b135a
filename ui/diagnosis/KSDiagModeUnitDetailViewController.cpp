/*
 * The confirmation text and the removal both branch on whether vehicleUuid is null, so the
 * question the user answers matches the call that follows: removeUnit or removeUnitInVehicle.
 */
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"

#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

std::string KSDiagModeUnitDetailViewController::deleteConfirmKey() const {
    return StaticTools::isNullUuid(vehicleUuid) ? "Tishi_DeleteUnit" : "Tishi_DeleteVehicleUnit";
}

bool KSDiagModeUnitDetailViewController::removeUnitFromFacade() {
    auto& s = KSDiagServices::shared();
    // Both branches dereference idxInfo, so it must be set before a removal.
    return StaticTools::isNullUuid(vehicleUuid) ? s.removeUnit(idxInfo->uuid)
                                                : s.removeUnitInVehicle(idxInfo->uuid, vehicleUuid);
}
