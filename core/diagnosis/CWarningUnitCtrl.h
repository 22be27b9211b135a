#pragma once
// The warning-unit controller: the unit-controller template over the warning
// kind, plus the catalogue of the items a rule can test.
#include <atomic>

#include "core/diagnosis/CWarningUnitCtrlMyInfo.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/foundation/TUnitCtrl.h"

namespace Obd2Core {

class CWarningUnitCtrl : public TUnitCtrl<IWarningUnitCtrl, CWarningUnitCtrlMyInfo> {
public:
    CWarningUnitCtrl();
    ~CWarningUnitCtrl() override;

    int Init(CToolBox* toolBox) override;
    int Uninit() override;

    int GetMonitorItemCnt(int* count) override;
    int GetMonitorItemByIdx(int idx, tagMonitorItem_t* item) override;
    int GetMonitorItemById(int id, tagMonitorItem_t* item) override;
    int GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values) override;
    int GetMonitorItemValueText(int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out) override;

private:
    // The configuration whose texts the item operations read; set by Init.
    std::atomic<CConfigCtrl*> m_pItemConfig{nullptr};
};

} // namespace Obd2Core
