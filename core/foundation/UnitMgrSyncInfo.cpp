/*
 * Releases one record of unit lists from the inside out, freeing what the elements own before the
 * arrays that hold them.
 */
#include "core/foundation/UnitMgrSyncInfo.h"

#include <cstring>

namespace Obd2Core {

void FreeUnitMgrSyncInfo(tagUnitMgrSyncInfo_t* info)
{
    if (info == nullptr) {
        return;
    }
    if (info->packs != nullptr) {
        for (int i = 0; i < info->unitCount; ++i) {
            FreeDataPack(&info->packs[i]);
        }
    }
    delete[] info->unitUuids;
    delete[] info->attrs;
    delete[] info->packs;
    delete[] info->idxItems;
    if (info->vehicleUnits != nullptr) {
        for (int i = 0; i < info->vehicleCount; ++i) {
            delete[] info->vehicleUnits[i];
        }
    }
    delete[] info->vehicleUuids;
    delete[] info->vehicleUnitCounts;
    delete[] info->vehicleUnits;
    // Zeroing clears the counts along with the pointers, so a second call on the same record frees
    // nothing.
    std::memset(info, 0, sizeof(*info));
}

} // namespace Obd2Core
