#pragma once
// The dashboard side of one vehicle as the online logic sees it: the boards
// attached to the vehicle, the data items it can show now, the watched board,
// the vehicle's running counters and the phone's latest position. Every
// operation but the listener pair answers -1 before Init.
#include "core/dashboard/IVehicleVIMgrListen.h"
#include "core/dashboard/IVehicleVIUnit.h"
#include "core/dashboard/IVehicleVIUnitListen.h"
#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IVehicleVIMgr {
public:
    virtual int SetListener(IVehicleVIMgrListen* listener) = 0;
    virtual int ClearListener() = 0;
    virtual int GetUnitCount(int* count) = 0;
    // With a reference added; idx outside the list: null and -4.
    virtual int GetUnitByIdx(int idx, IVehicleVIUnit** out) = 0;
    virtual int GetSupportItemCount(int* count) = 0;
    // -1 past the end.
    virtual int GetSupportItemByIdx(int idx, int* item) = 0;
    virtual int IsItemSupport(int item, int* out) = 0;
    virtual int SetWatchUnit(const _taguuid_t& unit, IVehicleVIUnitListen* listener) = 0;
    virtual int ClearWatchUnit() = 0;
    virtual int GetDynaInfo(int* totalDist, int* driveDist, int* driveTime) = 0;
    virtual int SetDynaInfo(int totalDist, int driveDist, int driveTime) = 0;
    virtual int GetDynaInfoSyncVer(int* out) = 0;
    virtual int GetDynaInfoChanged(int* out) = 0;
    virtual int SyncDynaInfo(int totalDist, int driveDist, int driveTime, int syncVer) = 0;
    // -17 when there is no position.
    virtual int GetCurPos(tagPoint_t* point, int* kind, int* time) = 0;

protected:
    ~IVehicleVIMgr() = default;
};

} // namespace Obd2Core
