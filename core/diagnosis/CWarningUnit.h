#pragma once
// A warning unit: the unit framework's unit over CWUnitInfo. Its file and its
// sync buffer carry the rule list after the unit head (TWBDUnitBaseInfo).
#include "core/diagnosis/CWUnitInfo.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/TWBDUnitBaseInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"
#include "core/foundation/TUnit.h"

namespace Obd2Core {

using WUnitSyncHead = TBDSComUnitHead<CWUnitInfo, 1u, 1u, 1u>;
using WUnitFileHead = TBDSComUnitHeadWithPicAttr<CWUnitInfo, 1u, 1u, 0u>;
using WUnitSyncTool = TBDSComDataTool<WUnitSyncHead, TWBDUnitBaseInfo<1u>, CWUnitInfo, 0>;
using WUnitFileTool = TBDSComDataTool<WUnitFileHead, TWBDUnitBaseInfo<0u>, CWUnitInfo, 1>;

class CWarningUnit : public TUnit<IWarningUnit, WUnitSyncTool, WUnitFileTool, CWUnitInfo> {
public:
    CWarningUnit(const char* kindFolder, CConfigCtrl* config);
    ~CWarningUnit() override;

    // The vehicles' evaluators ask for the version on their own threads while
    // the online layer edits the unit: read under the unit lock.
    int GetVersion(uint32_t* version) override;

    int GetActions(tagWarningCondList_t* out) override;
    int SetActions(const tagWarningCondList_t* list) override;
    int GetActionCnt(int* count) override;
    int GetAction(int idx, tagWarningAction_t* out) override;
    int RemoveAction(int idx) override;
    int InsertAction(int idx, const tagWarningAction_t* action) override;
    int SetAction(int idx, const tagWarningAction_t* action) override;
};

} // namespace Obd2Core
