#pragma once

#include "ui/records/KSMgrDRInfoViewController.h"

// Page 0 of the drive-record tab: the current tour's figures in fixed forms
// (kilometres with three decimals, minutes and fuel with two).
class KSMgrDRCurInfoViewController : public KSMgrDRInfoViewController {
public:
    static std::string distance(int metres);
    // Minutes, the seconds as hundredths of a minute.
    static std::string minutes(int seconds);

protected:
    bool readFigures(DEZUVDriveRecordCurInfo* info, const _DEZUVUuid_t& vehicle) override;
    void clearFigures() override;
    std::string distanceText(int metres) const override { return distance(metres); }
    std::string timeText(int seconds) const override { return minutes(seconds); }
    std::string figureText(float value) const override { return twoDecimals(value); }
    std::string timeUnitKey(int) const override { return "KSRecordsUnitMinute"; }
};
