/*
 * Supplies the current-tour page with its figures and number formats, and calls a facade service
 * only if one is set.
 */
#include "ui/records/KSMgrDRCurInfoViewController.h"

#include <cstdio>

#include "ui/records/KSReportServices.h"

std::string KSMgrDRCurInfoViewController::distance(int metres) {
    char buf[32];
    // Both parts are whole metres, so nothing is rounded: 12345 gives 12.345 and 5 gives 0.005.
    std::snprintf(buf, sizeof buf, "%d.%03d", metres / 1000, metres % 1000);
    return buf;
}

std::string KSMgrDRCurInfoViewController::minutes(int seconds) {
    char buf[32];
    // The cast cuts rather than rounds: 100 seconds leave 40, or 66.67 hundredths, and read 1.66.
    std::snprintf(buf, sizeof buf, "%d.%02d", seconds / 60, static_cast<int>((seconds % 60) / 60.0 * 100));
    return buf;
}

bool KSMgrDRCurInfoViewController::readFigures(DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    return s.drGetCurTourInfo && s.drGetCurTourInfo(info, vehicle);
}

void KSMgrDRCurInfoViewController::clearFigures() {
    auto& s = KSReportServices::shared();
    if (s.drClearCurTourInfo) s.drClearCurTourInfo(selectedVehicle());
}
