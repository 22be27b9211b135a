#pragma once
// The account-wide drive-record controller as the core hands it out: the data
// items that drive records can show, described without a vehicle.
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class CToolBox;

class IDriveRecordCtrl {
public:
    // 0; count = number of items in the monitor list.
    virtual int GetMonitorItemCnt(int* count) = 0;
    // As GetMonitorItemById of the item at a monitor list index.
    virtual int GetMonitorItemByIdx(int index, tagMonitorItem_t* item) = 0;
    // 0; -1 for an id outside the item set or before Init.
    virtual int GetMonitorItemById(int itemId, tagMonitorItem_t* item) = 0;
    virtual int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    // Hands out an array of `count` records allocated with new[]; the caller
    // frees it with delete[] (also when count is 0).
    virtual int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) = 0;
    virtual int Init(CToolBox* toolBox) = 0;
    virtual int Uninit() = 0;
    virtual int ForceSaveStaticInfo() = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int ForceSaveToFileSys() = 0;

protected:
    ~IDriveRecordCtrl() = default;
};

} // namespace Obd2Core
