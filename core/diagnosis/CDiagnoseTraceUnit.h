#pragma once
// A diagnosis trace unit: the unit framework's unit over CDTUnitInfo. Every
// change is written to the unit file before the call returns.

#include "core/diagnosis/CDTUnitInfo.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/TDTBDUnitBaseInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"
#include "core/foundation/TUnit.h"

namespace Obd2Core {

using DTUnitSyncHead = TBDSComUnitHead<CDTUnitInfo, 1u, 1u, 1u>;
using DTUnitFileHead = TBDSComUnitHeadWithPicAttr<CDTUnitInfo, 1u, 1u, 0u>;
using DTUnitSyncTool = TBDSComDataTool<DTUnitSyncHead, TDTBDUnitBaseInfo<1u>, CDTUnitInfo, 0>;
using DTUnitFileTool = TBDSComDataTool<DTUnitFileHead, TDTBDUnitBaseInfo<0u>, CDTUnitInfo, 1>;

class CDiagnoseTraceUnit : public TUnit<IDiagnoseTraceUnit, DTUnitSyncTool, DTUnitFileTool, CDTUnitInfo> {
public:
    CDiagnoseTraceUnit(const char* kindFolder, CConfigCtrl* config);
    ~CDiagnoseTraceUnit() override;

    int GetBeginCond(tagDiagnoseTraceCond_t* out) override;
    // -4 (nothing changes) for a null tree or one beyond the stored limits
    // (CDTUnitCond): such a tree could not be read back from the unit file.
    int SetBeginCond(const tagDiagnoseTraceCond_t* tree) override;
    int GetEndCond(tagDiagnoseTraceCond_t* out) override;
    int SetEndCond(const tagDiagnoseTraceCond_t* tree) override;
    int GetItemCnt(int32_t* count) override;
    int GetItemByIdx(int32_t index, int32_t* item) override;
    int SetItems(int32_t n, const int32_t* ids) override;
    int AddItem(int32_t item) override;
    int RemoveItem(int32_t item) override;
    int GetItemAttrByIdx(int32_t index, int32_t* shown) override;
    int GetItemAttr(int32_t item, int32_t* shown) override;
    int SetItemAttrByIdx(int32_t index, int32_t shown) override;
    int SetItemAttr(int32_t item, int32_t shown) override;

private:
    // Runs the edit under the data lock, marks the unit updated (version + 1,
    // saved), then tells the listener outside the lock.
    template <class Edit>
    int EditAndTell(Edit edit);
    static void SetShownBit(CDTUnitInfo& info, int32_t index, int32_t shown);
};

} // namespace Obd2Core
