#pragma once
// A vehicle's drive-record manager as the online logic sees it: the stored
// tours as drive-record tours, the drive totals, the drive-record items and
// the per-period drive statistics.
#include "core/foundation/DataPack.h"
#include "core/foundation/MonitorValue.h"
#include "core/samples/DriveFuelRecords.h"

namespace Obd2Core {

class IVehicleDriveRecordMgrListen {
public:
    virtual void OnAddTourInfoChanged() = 0;

protected:
    ~IVehicleDriveRecordMgrListen() = default;
};

class IVehicleDriveRecordMgr {
public:
    virtual int SetListener(IVehicleDriveRecordMgrListen* listener) = 0;
    virtual int ClearListener() = 0;
    virtual int GetMonitorItemById(int itemId, tagMonitorItem_t* out) = 0;
    virtual int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    virtual int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) = 0;
    virtual int GetAddTourInfo(tagVDRTourInfo_t* out) = 0;
    virtual int GetCurTourInfo(tagVDRTourInfo_t* out) = 0;
    virtual int ClearAddTourInfo() = 0;
    virtual int ClearCurTourInfo() = 0;
    // Periods (delete[]); -4 end < begin or time span 3-5.
    virtual int SearchSamples(int begin, int end, int timeSpan, int* count, tagVDRSampleItem_t** samples) = 0;
    // The cloud's period buffer from a data pack (samples: tagVDRSampleItem_t[], delete[]).
    virtual int UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples) = 0;

protected:
    ~IVehicleDriveRecordMgr() = default;
};

} // namespace Obd2Core
