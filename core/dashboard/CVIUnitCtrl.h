/*
 * Adds two services to the generic unit controller: looking up monitor items with their texts and
 * ranges, and making meters for them. Init and Uninit are overridden so that this class can keep
 * its own copy of the configuration pointer beside the template's state. Lookups that need texts
 * depend on Init having succeeded.
 */
#pragma once
// The meter-board controller: the unit-controller template over the board
// kind, plus the monitor-item catalogue and meter creation.

#include "core/dashboard/CVIUnitCtrlInfo.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/foundation/TUnitCtrl.h"

namespace Obd2Core {

class CVIUnitCtrl : public TUnitCtrl<IVIUnitCtrl, CVIUnitCtrlInfo> {
public:
    CVIUnitCtrl();
    ~CVIUnitCtrl() override;

    int Init(CToolBox* toolBox) override;
    int Uninit() override;

    int GetMonitorItemCnt(int* count) override;
    int GetMonitorItemByIdx(int idx, tagMonitorItem_t* item) override;
    int GetMonitorItemById(int id, tagMonitorItem_t* item) override;
    int GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values) override;
    int GetMonitorItemValueText(int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out) override;
    int MonitorValueToItemValue(int id, const tagMonitorValue_t* value, const tagVIMeterBaseInfo_t* base,
                                tagMonitorItemValue_t* out) override;
    int CreateMeter(int id, IVIMeter** meter, float aspect) override;

private:
    // Is 1 only between a successful Init with a tool box and the next Uninit; the guarded methods
    // test it first.
    int m_iOwnInited = 0;
    CConfigCtrl* m_pOwnConfig = nullptr;
};

} // namespace Obd2Core
