/*
 * Reads one entry of a vehicle's unit list, with a range check before the read and a zero-id check
 * after it.
 */
#include "online/dashboards/OLVehicleUnitAt.h"

#include <cstring>

int OLVehicleUnitAt(Obd2Core::IUnitCtrlBase* ctrl, const _taguuid_t& vehicle, int position, _taguuid_t* out)
{
    std::memset(out, 0, sizeof(*out));
    int count = 0;
    int ret = ctrl->GetVehicleUnitCount(vehicle, &count);
    if (ret != 0) {
        return ret;
    }
    // With three units, positions 0 to 2 pass and 3 answers -4; an empty list refuses every
    // position.
    if (position < 0 || position >= count) {
        return -4;
    }
    ret = ctrl->GetVehicleUnitByIdx(vehicle, position, out);
    if (ret != 0) {
        return ret;
    }
    // The list may have shrunk since it was counted.
    const _taguuid_t zero{};
    return std::memcmp(out, &zero, sizeof(zero)) == 0 ? -4 : 0;
}
