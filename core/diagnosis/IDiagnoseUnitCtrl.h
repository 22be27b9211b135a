#pragma once
// The diagnosis unit controller: the unit controller operations over mode
// units (kind 1) and trace units (kind 2), and the catalogue of what they may
// list: the seven raw mode monitor items with the sub-items of the sensor
// item, and the 141 raw trace monitor items with their ranges, enumeration
// values and display texts. The catalogue needs no Init; without texts
// (before Init) every title is empty.

#include <cstdint>

#include "core/foundation/IUnitCtrlBase.h"
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class IDiagnoseUnitCtrl : public IUnitCtrlBase {
public:
    // 7.
    virtual int GetRawModeMonitorItemCnt(int32_t* count) = 0;
    // -4 for an index above 6; item id index + 1.
    virtual int GetRawModeMonitorItemByIdx(uint32_t index, tagMonitorItem_t* out) = 0;
    // Any id: the id, value kind 5 and its title.
    virtual int GetRawModeMonitorItem(int32_t item, tagMonitorItem_t* out) = 0;
    // 79 for item 1, 0 for any other.
    virtual int GetRawModeMonitorSubItemCnt(int32_t item, int32_t* count) = 0;
    // -1 for an item other than 1, -4 for an index above 78.
    virtual int GetRawModeMonitorSubItemByIdx(int32_t item, uint32_t index, tagMonitorItem_t* out) = 0;
    // -1 for an item other than 1; the sub-item id is not checked.
    virtual int GetRawModeMonitorSubItem(int32_t item, int32_t sub, tagMonitorItem_t* out) = 0;
    // 141.
    virtual int GetRawTraceMonitorItemCnt(int32_t* count) = 0;
    // -4 for an index above 140.
    virtual int GetRawTraceMonitorItemByIdx(uint32_t index, tagMonitorItem_t* out) = 0;
    // The id, its value kind (-1 outside the item classes), title and unit name.
    virtual int GetRawTraceMonitorItem(int32_t item, tagMonitorItem_t* out) = 0;
    // Records untouched for an id outside the item classes.
    virtual int GetTraceMonitorItemValueRange(int32_t item, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    // One record per enumeration value into out, which the caller sized from
    // the value range (maximum - minimum + 1 records).
    virtual int GetTraceMonitorItemsInEnum(int32_t item, tagMonitorItemValue_t* out) = 0;
    // -1 (empty text) for an enumeration value of an item without texts.
    virtual int GetTraceMonitorItemValueText(int32_t item, const tagMonitorValue_t* value,
                                             tagMonitorItemValue_t* out) = 0;

protected:
    ~IDiagnoseUnitCtrl() = default;
};

} // namespace Obd2Core
