#pragma once
// The controller of meter boards: the unit-controller operations plus the
// catalogue of the 141 monitor items and the creation of new meters. Every own
// operation answers -1 before Init, except GetMonitorItemCnt and
// GetMonitorItemValueRange.

#include "core/dashboard/IVIMeter.h"
#include "core/dashboard/VIMeterInfo.h"
#include "core/foundation/IUnitCtrlBase.h"
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class IVIUnitCtrl : public IUnitCtrlBase {
public:
    virtual int GetMonitorItemCnt(int* count) = 0;
    // -4 when idx is not 0-140.
    virtual int GetMonitorItemByIdx(int idx, tagMonitorItem_t* item) = 0;
    // 0 also for an unknown item (kind -1, empty texts).
    virtual int GetMonitorItemById(int id, tagMonitorItem_t* item) = 0;
    virtual int GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    // One record per enumeration text (at most 17).
    virtual int GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values) = 0;
    virtual int GetMonitorItemValueText(int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out) = 0;
    virtual int MonitorValueToItemValue(int id, const tagMonitorValue_t* value, const tagVIMeterBaseInfo_t* base,
                                        tagMonitorItemValue_t* out) = 0;
    // A new meter with the item's defaults, one reference for the caller.
    virtual int CreateMeter(int id, IVIMeter** meter, float aspect) = 0;

protected:
    ~IVIUnitCtrl() = default;
};

} // namespace Obd2Core
