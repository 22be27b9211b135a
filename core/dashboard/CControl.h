#pragma once
// The root object of one account's vehicle core: owns the configuration
// controller, the unit controllers, the vehicle list, the drive-record
// controller and the global setting, hands all of them the tool box, and
// forwards save, pause and resume to them in a fixed order (the vehicle list
// first on the way down, last on the way up).
//
// It lives in the dashboard library because it creates controllers of the
// dashboard, link and samples libraries and the dashboard library already
// links the other two: no library cycle is needed.
//
// Controllers of later engines (the fuel
// controller) are not created by this build; their getters hand out null and
// every order below simply skips them.
#include "core/dashboard/ICtrl.h"
#include "core/foundation/ICtrlProtocol.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CConfigCtrl;
class CGlobalSetting;
class CVISkinCtrl;
class CVIUnitCtrl;
class CDiagnoseUnitCtrl;
class CVehicleCtrl;
class CDriveRecordCtrl;
class CFuelCtrl;
class CWarningUnitCtrl;

class CControl : public ICtrl, public ICtrlProtocol {
public:
    // Builds and initialises every controller over the data folder (ending
    // in a path separator). The language is accepted and not used.
    CControl(const char* configPath, int language, const char* dataDir);
    virtual ~CControl();
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    // ICtrl
    int GetVISkinCtrl(IVISkinCtrl** out) override;
    int GetVIUnitCtrl(IVIUnitCtrl** out) override;
    int GetDiagnoseUnitCtrl(IDiagnoseUnitCtrl** out) override;
    int GetWarningUnitCtrl(IWarningUnitCtrl** out) override;
    int GetVehicleCtrl(IVehicleCtrl** out) override;
    int GetDriveRecordCtrl(IDriveRecordCtrl** out) override;
    int GetFuelCtrl(IFuelCtrl** out) override;
    int SetKeepDays(int days) override;
    int GetKeepDays(int* out) override;
    int GetMaxKeepDays(int* out) override;
    int ResetKeepDays(int* out) override;
    int ForceSaveStaticInfo() override;
    int Pause() override;
    int Resume() override;
    int ForceSaveToFileSys() override;
    int DeviceCmdATX28(IOBD2DataChunnel* transport) override;
    int DeviceGetATX03Info(IOBD2DataChunnel* transport, char out[32]) override;
    int DeviceUpdateSoftware(IOBD2DataChunnel* transport, IObd2DevicesoftWareUpdateListener* listener,
                             const char* path) override;
    int DeviceSetATX08(IOBD2DataChunnel* transport, int on) override;
    int Init(CToolBox* toolBox) override;
    int Uninit() override;

    CToolBox* GetToolBox() const { return m_pToolBox; }
    CGlobalSetting* GetGlobalSetting() const { return m_pGlobalSetting; }

private:
    sysHandle m_hMutex;
    CToolBox* m_pToolBox;
    CGlobalSetting* m_pGlobalSetting;
    CConfigCtrl* m_pConfigCtrl;
    CVISkinCtrl* m_pSkinCtrl;
    CVIUnitCtrl* m_pVIUnitCtrl;
    CDiagnoseUnitCtrl* m_pDiagnoseUnitCtrl;
    CWarningUnitCtrl* m_pWarningUnitCtrl;
    CVehicleCtrl* m_pVehicleCtrl;
    CDriveRecordCtrl* m_pDriveRecordCtrl;
    CFuelCtrl* m_pFuelCtrl;
};

} // namespace Obd2Core
