#pragma once
// The account-wide fuel controller as the core hands it out: the nine fuel
// data items, described without a vehicle.
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class IFuelCtrl {
public:
    // 0; count = 9.
    virtual int GetMonitorItemCnt(int* count) = 0;
    // GetMonitorItemById(index + 1).
    virtual int GetMonitorItemByIdx(int index, tagMonitorItem_t* item) = 0;
    // 0; -1 for an id other than 1-9 (the title is written all the same) or
    // before Init.
    virtual int GetMonitorItemById(int itemId, tagMonitorItem_t* item) = 0;
    virtual int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    // An empty array (delete[]) with count 0 for items 1-9.
    virtual int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) = 0;

protected:
    ~IFuelCtrl() = default;
};

// Fuel items 1 to 9 are the derived types 5 to 13 (sub-index 0).
int FuelItemToApplyType(int itemId);

} // namespace Obd2Core
