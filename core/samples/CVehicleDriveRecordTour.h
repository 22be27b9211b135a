#pragma once
// The drive-record manager's tour kind: position items 1-6, phone-sensor
// items 256-258, PID items 1024-1147 and derived items 4096-4112.
#include "core/samples/CVehicleTour.h"
#include "core/samples/DriveRecordItems.h"

namespace Obd2Core {

class CVehicleDriveRecordTour final : public CVehicleTour {
public:
    CVehicleDriveRecordTour(CVehicleToolBox* box, ITourSample* sample) : CVehicleTour(box, sample) {}

    int IsESItem(int item) override { return DriveRecordIsESItem(item); }
    int GetESItemSource(int item, int* type, int* sub) override { return Source(DriveRecordGetESItemSource(item, type, sub)); }
    int IsPSItem(int item) override { return DriveRecordIsPSItem(item); }
    int GetPSItemSource(int item, int* type, int* sub) override { return Source(DriveRecordGetPSItemSource(item, type, sub)); }
    int IsVSItem(int item) override { return DriveRecordIsVSItem(item); }
    int GetVSItemSource(int item, int* pid, int* sub) override { return Source(DriveRecordGetVSItemSource(item, pid, sub)); }
    int IsApplyItem(int item) override { return DriveRecordIsApplyItem(item); }
    int GetApplyItemSource(int item, int* type, int* sub) override
    {
        return Source(DriveRecordGetApplyItemSource(item, type, sub));
    }

private:
    ~CVehicleDriveRecordTour() override = default;
    // The tour answers -4 for an item its kind does not place.
    static int Source(int r) { return r == -1 ? -4 : r; }
};

} // namespace Obd2Core
