#pragma once
// The controller of warning units: the unit-controller operations plus the
// 141 monitor items that a warning rule can test (the vehicle PID items
// 1024-1147 and the derived items 4096-4112) and their texts. The item
// operations take no lock and read only fixed tables and the configuration's
// texts.
#include "core/foundation/IUnitCtrlBase.h"
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class IWarningUnitCtrl : public IUnitCtrlBase {
public:
    virtual int GetMonitorItemCnt(int* count) = 0;
    // -4 when idx is not 0-140 (the record is not touched).
    virtual int GetMonitorItemByIdx(int idx, tagMonitorItem_t* item) = 0;
    // Any id is described; an id that no data item has gets kind -1 and an
    // empty unit text.
    virtual int GetMonitorItemById(int id, tagMonitorItem_t* item) = 0;
    virtual int GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    // One record per enumeration value; room for the item's enumeration count.
    virtual int GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values) = 0;
    virtual int GetMonitorItemValueText(int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out) = 0;

protected:
    ~IWarningUnitCtrl() = default;
};

} // namespace Obd2Core
