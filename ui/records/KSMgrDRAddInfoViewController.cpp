/*
 * Writes the accumulated totals with fewer decimals as they grow, and reads and clears them
 * through the report services. Small values are left to the formats of the current tour's page.
 */
#include "ui/records/KSMgrDRAddInfoViewController.h"

#include <cstdio>

#include "ui/records/KSMgrDRCurInfoViewController.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportServices.h"

// Integer division cuts the digits instead of rounding: 12345 gives 12.34, 123456 gives 123.4 and
// 1234567 gives 1234.
std::string KSMgrDRAddInfoViewController::distance(int d) {
    if (d <= 9999) return KSMgrDRCurInfoViewController::distance(d);
    char buf[32];
    if (d <= 99999)
        std::snprintf(buf, sizeof buf, "%d.%02d", d / 1000, (d % 1000) / 10);
    else if (d <= 999999)
        std::snprintf(buf, sizeof buf, "%d.%d", d / 1000, (d % 1000) / 100);
    else
        std::snprintf(buf, sizeof buf, "%d", d / 1000);
    return buf;
}

std::string KSMgrDRAddInfoViewController::hours(int t) {
    if (inMinutes(t)) return KSMgrDRCurInfoViewController::minutes(t);
    // Hundredths of an hour: 5400 seconds leave 1800 past the hour, so c is 50 and the text 1.50.
    // From 100 hours (360000) only the tenth is kept, from 1000 hours no decimal.
    const int c = static_cast<int>((t % 3600) / 3600.0 * 100);
    char buf[32];
    if (t <= 359999)
        std::snprintf(buf, sizeof buf, "%d.%02d", t / 3600, c);
    else if (t <= 3599999)
        std::snprintf(buf, sizeof buf, "%d.%01d", t / 3600, c / 10);
    else
        std::snprintf(buf, sizeof buf, "%d", t / 3600);
    return buf;
}

std::string KSMgrDRAddInfoViewController::figure(float v) {
    // Small totals (negative ones too) as the trip page writes them.
    if (v < 100) return twoDecimals(v);
    // Whole part and hundredths by the figure pages' one rule.
    const KSReportCalendar::Figure f = KSReportCalendar::truncatedFigure(v);
    char buf[48];
    // The fraction is in hundredths, so dividing by 10 leaves the tenth: 250.78 is written as
    // 250.7, and 1250.78 as 1250.
    if (v < 1000)
        std::snprintf(buf, sizeof buf, "%lld.%01d", f.whole, static_cast<int>(f.fraction) / 10);
    else
        std::snprintf(buf, sizeof buf, "%lld", f.whole);
    return buf;
}

bool KSMgrDRAddInfoViewController::readFigures(DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& vehicle) {
    auto& s = KSReportServices::shared();
    return s.drGetAddTourInfo && s.drGetAddTourInfo(info, vehicle);
}

void KSMgrDRAddInfoViewController::clearFigures() {
    auto& s = KSReportServices::shared();
    if (s.drClearAddTourInfo) s.drClearAddTourInfo(selectedVehicle());
}
