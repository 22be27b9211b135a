#pragma once
// A diagnosis mode unit: the unit framework's unit over CDMUnitInfo. Every
// change is written to the unit file before the call returns.

#include "core/diagnosis/CDMUnitInfo.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/TDMBDUnitBaseInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"
#include "core/foundation/TUnit.h"

namespace Obd2Core {

using DMUnitSyncHead = TBDSComUnitHead<CDMUnitInfo, 1u, 1u, 1u>;
using DMUnitFileHead = TBDSComUnitHeadWithPicAttr<CDMUnitInfo, 1u, 1u, 0u>;
using DMUnitSyncTool = TBDSComDataTool<DMUnitSyncHead, TDMBDUnitBaseInfo<1u>, CDMUnitInfo, 0>;
using DMUnitFileTool = TBDSComDataTool<DMUnitFileHead, TDMBDUnitBaseInfo<0u>, CDMUnitInfo, 1>;

class CDiagnoseModeUnit : public TUnit<IDiagnoseModeUnit, DMUnitSyncTool, DMUnitFileTool, CDMUnitInfo> {
public:
    CDiagnoseModeUnit(const char* kindFolder, CConfigCtrl* config);
    ~CDiagnoseModeUnit() override;

    int GetStartCond(int32_t* cond) override;
    int SetStartCond(int32_t cond) override;
    int GetStartParam(uint32_t* param) override;
    int SetStartParam(uint32_t param) override;
    int GetItemCnt(int32_t* count) override;
    int GetItemByIdx(int32_t index, int32_t* item) override;
    int GetSubItemCnt(int32_t item, int32_t* count) override;
    int GetSubItem(int32_t item, int32_t index, int32_t* sub) override;
    int SetItems(int32_t n, const int32_t* ids) override;
    int RemoveItem(int32_t item) override;
    int AddItem(int32_t item) override;
    int SetSubItems(int32_t item, int32_t n, const int32_t* ids) override;
    int RemoveSubItem(int32_t item, int32_t sub) override;
    int AddSubItem(int32_t item, int32_t sub) override;

private:
    // Runs the edit under the data lock, marks the unit updated (version + 1,
    // saved), then tells the listener outside the lock.
    template <class Edit>
    int EditAndTell(Edit edit);
};

} // namespace Obd2Core
