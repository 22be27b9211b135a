#pragma once
// The account-wide part of drive recording: lists and describes the data items
// that drive records can show. Created, initialised and owned by the core's
// root control; keeps only the tool box, through which it reads the texts.
#include "core/foundation/ICtrlProtocol.h"
#include "core/samples/IDriveRecordCtrl.h"

namespace Obd2Core {

class CToolBox;
class CConfigCtrl;

class CDriveRecordCtrl : public IDriveRecordCtrl, public ICtrlProtocol {
public:
    CDriveRecordCtrl();
    virtual ~CDriveRecordCtrl();

    CDriveRecordCtrl(const CDriveRecordCtrl&) = delete;
    CDriveRecordCtrl& operator=(const CDriveRecordCtrl&) = delete;

    int GetMonitorItemCnt(int* count) override;
    int GetMonitorItemByIdx(int index, tagMonitorItem_t* item) override;
    int GetMonitorItemById(int itemId, tagMonitorItem_t* item) override;
    int GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts) override;

    int Init(CToolBox* toolBox) override;
    int Uninit() override;
    int ForceSaveStaticInfo() override;
    int Pause() override;
    int Resume() override;
    int ForceSaveToFileSys() override;

private:
    // The configuration, or null before Init (or when the tool box has none).
    CConfigCtrl* Config() const;

    CToolBox* m_pToolBox;
};

} // namespace Obd2Core
