#pragma once

#include "ui/records/KSMgrDRInfoViewController.h"

// Page 1 of the drive-record tab: the figures accumulated since the last
// reset, in forms that keep about four significant digits as they grow; the
// last digit of the finest form moves in steps of 5.
class KSMgrDRAddInfoViewController : public KSMgrDRInfoViewController {
public:
    static std::string distance(int metres);
    static std::string hours(int seconds);
    static std::string figure(float value);

protected:
    bool readFigures(DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& vehicle) override;
    void clearFigures() override;
    std::string distanceText(int metres) const override { return distance(metres); }
    std::string timeText(int seconds) const override { return hours(seconds); }
    std::string figureText(float value) const override { return figure(value); }
    std::string timeUnitKey() const override { return "KSRecordsUnitHour"; }
};
