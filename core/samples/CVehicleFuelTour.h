#pragma once
// The fuel manager's tour kind: the nine fuel items (ids 1 to 9) are the
// derived figures of types 5 to 13 (fuel rates, fuel and costs).
#include "core/samples/CVehicleTour.h"

namespace Obd2Core {

class CVehicleFuelTour final : public CVehicleTour {
public:
    static constexpr int kFuelItemCount = 9;

    CVehicleFuelTour(CVehicleToolBox* box, ITourSample* sample) : CVehicleTour(box, sample) {}

    // The fuel item at list index i.
    static int FuelItemAt(int i) { return i + 1; }

    int IsESItem(int) override { return 0; }
    int GetESItemSource(int, int*, int*) override { return -4; }
    int IsPSItem(int) override { return 0; }
    int GetPSItemSource(int, int*, int*) override { return -4; }
    int IsVSItem(int) override { return 0; }
    int GetVSItemSource(int, int*, int*) override { return -4; }
    int IsApplyItem(int item) override { return item >= 1 && item <= kFuelItemCount ? 1 : 0; }
    int GetApplyItemSource(int item, int* type, int* sub) override;

private:
    ~CVehicleFuelTour() override = default;
};

} // namespace Obd2Core
