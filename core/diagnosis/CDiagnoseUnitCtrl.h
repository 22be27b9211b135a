#pragma once
// The diagnosis unit controller: the unit-controller template over mode and
// trace units (folder "diag_units/"), plus the catalogue of raw monitor items.
//
// Raw mode monitor items are the checks of a mode unit, ids 1-7 (index + 1).
// The sensor item 1 offers 79 sub-items: ids 1024-1100 (index + 1024), then
// the derived items 4096 and 4097. Sub-items 1025-1100 are mode-unit PID
// items, one id per mode-01 PID (ItemToPid: 0x01-0x4E without 0x20 and 0x40);
// 1024 stands for the vehicle-state values without a PID of their own.
// Raw trace monitor items are the 141 values a trace unit may record, ids
// 1024-1147 of the item table and 4096-4112 (MonitorItemIdxToId).

#include <atomic>

#include "core/diagnosis/CDiagnoseUnitCtrlMyInfo.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/foundation/TUnitCtrl.h"

namespace Obd2Core {

class CDiagnoseUnitCtrl : public TUnitCtrl<IDiagnoseUnitCtrl, CDiagnoseUnitCtrlMyInfo> {
public:
    static constexpr int kRawModeItemCount = 7;
    static constexpr int kRawModeSubItemCount = 79;
    static constexpr int kRawTraceItemCount = 141;

    CDiagnoseUnitCtrl();
    ~CDiagnoseUnitCtrl() override;

    int Init(CToolBox* toolBox) override;
    int Uninit() override;

    int GetRawModeMonitorItemCnt(int32_t* count) override;
    int GetRawModeMonitorItemByIdx(uint32_t index, tagMonitorItem_t* out) override;
    int GetRawModeMonitorItem(int32_t item, tagMonitorItem_t* out) override;
    int GetRawModeMonitorSubItemCnt(int32_t item, int32_t* count) override;
    int GetRawModeMonitorSubItemByIdx(int32_t item, uint32_t index, tagMonitorItem_t* out) override;
    int GetRawModeMonitorSubItem(int32_t item, int32_t sub, tagMonitorItem_t* out) override;
    int GetRawTraceMonitorItemCnt(int32_t* count) override;
    int GetRawTraceMonitorItemByIdx(uint32_t index, tagMonitorItem_t* out) override;
    int GetRawTraceMonitorItem(int32_t item, tagMonitorItem_t* out) override;
    int GetTraceMonitorItemValueRange(int32_t item, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetTraceMonitorItemsInEnum(int32_t item, tagMonitorItemValue_t* out) override;
    int GetTraceMonitorItemValueText(int32_t item, const tagMonitorValue_t* value,
                                     tagMonitorItemValue_t* out) override;

    // The sub-item id of an index of the sensor item's list (0-78).
    static int32_t RawModeSubItemIdxToId(uint32_t index);

private:
    // The "ValueRel" text of an enumeration value by item; -1 when the item
    // has no enumeration texts.
    int EnumValueText(int32_t item, int32_t value, char16_t* text);

    // The catalogue takes no lock; the texts come and go with Init and Uninit.
    std::atomic<CConfigCtrl*> m_pOwnConfig{nullptr};
};

} // namespace Obd2Core
