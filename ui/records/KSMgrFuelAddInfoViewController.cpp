/*
 * Connects the accumulated fuel page to its two facade services; an unset reader counts as a
 * failed read, an unset clear does nothing.
 */
#include "ui/records/KSMgrFuelAddInfoViewController.h"

#include "ui/records/KSReportServices.h"

bool KSMgrFuelAddInfoViewController::readFigures(DEZUVFuelCurInfo* info, const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    return s.fuelGetAddTourInfo && s.fuelGetAddTourInfo(info, vehicle);
}

void KSMgrFuelAddInfoViewController::clearFigures() {
    auto& s = KSReportServices::shared();
    if (s.fuelClearAddTourInfo) s.fuelClearAddTourInfo(selectedVehicle());
}
