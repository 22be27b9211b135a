/*
 * Maps the nine fuel item ids to the type and sub under which a tour's derived-figure container is
 * queried; CVehicleTour::Resolve asks here once no other item class claims the id.
 */
#include "core/samples/CVehicleFuelTour.h"

#include "core/samples/ApplySample.h"

namespace Obd2Core {

namespace {

struct tagFuelItemRow_t {
    int item;
    int type;
    int sub;
};

constexpr tagFuelItemRow_t kFuelItems[CVehicleFuelTour::kFuelItemCount] = {
    {1, APPLY_TYPE_IDLE_FUEL_RATE, 0}, {2, APPLY_TYPE_DRIVE_FUEL_RATE, 0}, {3, APPLY_TYPE_AVG_FUEL_RATE, 0},
    {4, APPLY_TYPE_IDLE_FUEL, 0},      {5, APPLY_TYPE_DRIVE_FUEL, 0},      {6, APPLY_TYPE_TOTAL_FUEL, 0},
    {7, APPLY_TYPE_IDLE_COST, 0},      {8, APPLY_TYPE_DRIVE_COST, 0},      {9, APPLY_TYPE_TOTAL_COST, 0},
};

} // namespace

int CVehicleFuelTour::GetApplyItemSource(int item, int* type, int* sub)
{
    // Found by id, not by position: item 6 gives APPLY_TYPE_TOTAL_FUEL, while 10 leaves both
    // outputs untouched.
    for (const tagFuelItemRow_t& row : kFuelItems) {
        if (row.item == item) {
            if (type != nullptr) *type = row.type;
            if (sub != nullptr) *sub = row.sub;
            return 0;
        }
    }
    return -4;
}

} // namespace Obd2Core
