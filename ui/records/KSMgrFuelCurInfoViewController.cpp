/*
 * Connects the running fuel page to its two facade services; an unset reader counts as a failed
 * read, an unset clear does nothing.
 */
#include "ui/records/KSMgrFuelCurInfoViewController.h"

#include "ui/records/KSReportServices.h"

bool KSMgrFuelCurInfoViewController::readFigures(DEZUVFuelCurInfo* info, const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    return s.fuelGetCurTourInfo && s.fuelGetCurTourInfo(info, vehicle);
}

void KSMgrFuelCurInfoViewController::clearFigures() {
    auto& s = KSReportServices::shared();
    if (s.fuelClearCurTourInfo) s.fuelClearCurTourInfo(selectedVehicle());
}
