#pragma once

#include "ui/records/KSMgrDRInfoViewController.h"

// Page 1 of the drive-record tab: the figures accumulated since the last
// reset, in forms that keep about four significant digits as they grow.
// The totals include the running tour, so while they are small they are
// written as the current tour's page writes its figures (time in minutes
// under an hour, the finest forms truncated, never stepped): a total must
// never read less than the trip it holds.
class KSMgrDRAddInfoViewController : public KSMgrDRInfoViewController {
public:
    static std::string distance(int metres);
    // Under an hour the minutes as the current page writes them, else hours.
    static std::string hours(int seconds);
    static std::string figure(float value);
    static bool inMinutes(int seconds) { return seconds < 3600; }

protected:
    bool readFigures(DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& vehicle) override;
    void clearFigures() override;
    std::string distanceText(int metres) const override { return distance(metres); }
    std::string timeText(int seconds) const override { return hours(seconds); }
    std::string figureText(float value) const override { return figure(value); }
    std::string timeUnitKey(int seconds) const override {
        return inMinutes(seconds) ? "KSRecordsUnitMinute" : "KSRecordsUnitHour";
    }
};
