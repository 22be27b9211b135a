#pragma once
// A vehicle's fuel manager as the online logic sees it: the stored
// tours as fuel tours, the fuel figures, the nine fuel items and the
// per-period fuel statistics.
#include "core/foundation/DataPack.h"
#include "core/foundation/MonitorValue.h"
#include "core/samples/DriveFuelRecords.h"

namespace Obd2Core {

class IVehicleFuelMgrListen {
public:
    virtual void OnAddTourInfoChanged() = 0;

protected:
    ~IVehicleFuelMgrListen() = default;
};

class IVehicleFuelMgr {
public:
    virtual int SetListener(IVehicleFuelMgrListen* listener) = 0;
    virtual int ClearListener() = 0;
    virtual int GetMonitorItemById(int itemId, tagMonitorItem_t* out) = 0;
    virtual int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    virtual int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) = 0;
    virtual int GetAddTourInfo(tagVFuelTourInfo_t* out) = 0;
    virtual int GetCurTourInfo(tagVFuelTourInfo_t* out) = 0;
    virtual int ClearAddTourInfo() = 0;
    virtual int ClearCurTourInfo() = 0;
    // Periods (delete[]); -4 end < begin or time span 3-5.
    virtual int SearchSamples(int begin, int end, int timeSpan, int* count, tagVFuelSampleItem_t** samples) = 0;
    // The cloud's period buffer from a data pack (samples: tagVFuelSampleItem_t[], delete[]).
    virtual int UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples) = 0;

protected:
    ~IVehicleFuelMgr() = default;
};

} // namespace Obd2Core
