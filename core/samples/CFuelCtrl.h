#pragma once
// The account-wide part of the fuel figures: describes the nine fuel data
// items. Created, initialised and owned by the core's root control; keeps
// only the tool box, through which it reads the texts. No lock, no state
// beyond the tool box.
#include "core/foundation/ICtrlProtocol.h"
#include "core/samples/IFuelCtrl.h"

namespace Obd2Core {

class CToolBox;
class CConfigCtrl;

class CFuelCtrl : public IFuelCtrl, public ICtrlProtocol {
public:
    static constexpr int kItemCount = 9;

    CFuelCtrl() = default;
    virtual ~CFuelCtrl() = default;
    CFuelCtrl(const CFuelCtrl&) = delete;
    CFuelCtrl& operator=(const CFuelCtrl&) = delete;

    int GetMonitorItemCnt(int* count) override;
    int GetMonitorItemByIdx(int index, tagMonitorItem_t* item) override;
    int GetMonitorItemById(int itemId, tagMonitorItem_t* item) override;
    int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) override;

    int Init(CToolBox* toolBox) override;
    int Uninit() override;
    int ForceSaveStaticInfo() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }

    // The same descriptions for a given configuration (the fuel manager's).
    static int DescribeItem(CConfigCtrl* config, int itemId, tagMonitorItem_t* item);
    static int ItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max);
    static int ItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts);

private:
    CConfigCtrl* Config() const;

    CToolBox* m_pToolBox = nullptr;
};

} // namespace Obd2Core
