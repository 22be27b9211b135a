/*
 * Owns the core's controllers and fans lifecycle calls out to them. The constructor builds a
 * toolbox, the settings and the controllers, registers most of them in the toolbox and then
 * initialises them with it, so the toolbox is how they can find one another. Pause, resume and the
 * two save calls visit the controllers one by one and report 0 whatever each one answers. Teardown
 * stops every controller before the first is deleted. The device calls at the end use no
 * controller and work on the transport they are given.
 */
#include "core/dashboard/CControl.h"

#include "core/dashboard/CCoreSubMgrFactory.h"
#include "core/dashboard/CVISkinCtrl.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/VIPath.h"
#include "core/diagnosis/CDiagnoseUnitCtrl.h"
#include "core/diagnosis/CWarningUnitCtrl.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleCtrl.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/driver/Obd2Lib.h"
#include "core/samples/CDriveRecordCtrl.h"
#include "core/samples/CFuelCtrl.h"

namespace Obd2Core {

namespace {
// A removed vehicle takes its board attachments with it.
void RemoveVehicleUnits(CToolBox* tools, const _taguuid_t* vehicle)
{
    // The toolbox hands out the interface, while RemoveVehicle is called on the concrete class,
    // hence the dynamic_cast. A null toolbox, a missing controller, another implementation or a
    // null vehicle makes this a silent no-op.
    IVIUnitCtrl* ctrl = tools != nullptr ? tools->GetVIUnitCtrl() : nullptr;
    CVIUnitCtrl* vi = ctrl != nullptr ? dynamic_cast<CVIUnitCtrl*>(ctrl) : nullptr;
    if (vi != nullptr && vehicle != nullptr) {
        vi->RemoveVehicle(*vehicle);
    }
}
} // namespace

CControl::CControl(const char* configPath, int language, const char* dataDir)
    : m_hMutex(nullptr), m_pToolBox(nullptr), m_pGlobalSetting(nullptr), m_pConfigCtrl(nullptr),
      m_pSkinCtrl(nullptr), m_pVIUnitCtrl(nullptr), m_pDiagnoseUnitCtrl(nullptr), m_pWarningUnitCtrl(nullptr),
      m_pVehicleCtrl(nullptr), m_pDriveRecordCtrl(nullptr), m_pFuelCtrl(nullptr)
{
    (void)language;
    m_hMutex = SysCreateMutex();
    m_pToolBox = new CToolBox();
    m_pToolBox->SetDataDir(dataDir);
    m_pToolBox->SetConfigFilePath(configPath);

    char path[SYS_MAX_PATH];
    VIPathJoin(path, {dataDir, "setting.db"});
    m_pGlobalSetting = new CGlobalSetting(path);

    // The vehicles need their sub-managers; a factory registered before
    // (tests, a fuller build) stays in charge.
    if (CVehicleSubMgrSeam::GetFactory() == nullptr) {
        CVehicleSubMgrSeam::SetFactory(CCoreSubMgrFactory::Get());
    }
    // The hook is a plain function held at class level, not per CControl. It captures nothing and
    // finds the board controller through the toolbox it is passed, so it needs no pointer back to
    // this object.
    CVehicleCtrl::SetRemoveVehicleUnits(&RemoveVehicleUnits);

    m_pConfigCtrl = new CConfigCtrl();
    m_pWarningUnitCtrl = new CWarningUnitCtrl();
    m_pDiagnoseUnitCtrl = new CDiagnoseUnitCtrl();
    m_pVIUnitCtrl = new CVIUnitCtrl();
    m_pSkinCtrl = new CVISkinCtrl();
    m_pVehicleCtrl = new CVehicleCtrl();
    m_pDriveRecordCtrl = new CDriveRecordCtrl();
    m_pFuelCtrl = new CFuelCtrl();

    // Registration comes after all the constructors and before Init, so during Init a controller
    // can already look up one that is initialised later. For the same reason a controller's
    // constructor cannot count on finding its siblings here. The drive record and fuel controllers
    // are not registered; callers reach them through the getters below.
    m_pToolBox->SetConfigCtrl(m_pConfigCtrl);
    m_pToolBox->SetDiagnoseUnitCtrl(m_pDiagnoseUnitCtrl);
    m_pToolBox->SetGlobalSetting(m_pGlobalSetting);
    m_pToolBox->SetVISkinCtrl(m_pSkinCtrl);
    m_pToolBox->SetVIUnitCtrl(m_pVIUnitCtrl);
    m_pToolBox->SetWarningUnitCtrl(m_pWarningUnitCtrl);
    m_pToolBox->SetVehicleCtrl(m_pVehicleCtrl);

    Init(m_pToolBox);
}

CControl::~CControl()
{
    Uninit();
    SysCloseMutex(m_hMutex);
}

// Vehicles are initialised last, when the config, unit, skin, record and fuel controllers have had
// their turn. The result is 0 even if one of them failed, so it says nothing about their state.
// Null pointers are skipped, and nothing is created here: calling this after Uninit does not bring
// the controllers back.
int CControl::Init(CToolBox* toolBox)
{
    // A controller whose Init fails (a missing configuration file, say) does
    // not stop the others: the core runs with what each has.
    if (m_pConfigCtrl != nullptr) m_pConfigCtrl->Init(toolBox);
    if (m_pWarningUnitCtrl != nullptr) m_pWarningUnitCtrl->Init(toolBox);
    if (m_pDiagnoseUnitCtrl != nullptr) m_pDiagnoseUnitCtrl->Init(toolBox);
    if (m_pVIUnitCtrl != nullptr) m_pVIUnitCtrl->Init(toolBox);
    if (m_pSkinCtrl != nullptr) m_pSkinCtrl->Init(toolBox);
    if (m_pDriveRecordCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pDriveRecordCtrl)->Init(toolBox);
    if (m_pFuelCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pFuelCtrl)->Init(toolBox);
    if (m_pVehicleCtrl != nullptr) m_pVehicleCtrl->Init(toolBox);
    return 0;
}

// Works in two passes. The first stops the controllers, vehicles first and config last, while all
// the objects still exist, so one that is stopping can still use the others through the toolbox.
// The second deletes them and clears each pointer, which makes a repeated call harmless: the
// destructor may run this again after an explicit Uninit.
int CControl::Uninit()
{
    if (m_pVehicleCtrl != nullptr) m_pVehicleCtrl->Uninit();
    if (m_pSkinCtrl != nullptr) m_pSkinCtrl->Uninit();
    if (m_pVIUnitCtrl != nullptr) m_pVIUnitCtrl->Uninit();
    if (m_pDiagnoseUnitCtrl != nullptr) m_pDiagnoseUnitCtrl->Uninit();
    if (m_pWarningUnitCtrl != nullptr) m_pWarningUnitCtrl->Uninit();
    if (m_pDriveRecordCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pDriveRecordCtrl)->Uninit();
    if (m_pFuelCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pFuelCtrl)->Uninit();
    if (m_pConfigCtrl != nullptr) m_pConfigCtrl->Uninit();

    delete m_pVIUnitCtrl;
    m_pVIUnitCtrl = nullptr;
    delete m_pSkinCtrl;
    m_pSkinCtrl = nullptr;
    delete m_pDiagnoseUnitCtrl;
    m_pDiagnoseUnitCtrl = nullptr;
    delete m_pWarningUnitCtrl;
    m_pWarningUnitCtrl = nullptr;
    delete m_pConfigCtrl;
    m_pConfigCtrl = nullptr;
    delete m_pGlobalSetting;  // writes "setting.db"
    m_pGlobalSetting = nullptr;
    // The settings object is already gone when the vehicle, drive record and fuel controllers are
    // destroyed. Whatever they need from it must be done in their Uninit, not in their
    // destructors.
    delete m_pVehicleCtrl;
    m_pVehicleCtrl = nullptr;
    delete m_pDriveRecordCtrl;
    m_pDriveRecordCtrl = nullptr;
    delete m_pFuelCtrl;
    m_pFuelCtrl = nullptr;
    delete m_pToolBox;
    m_pToolBox = nullptr;
    return 0;
}

// Lends the pointer; CControl keeps ownership and the caller must not delete it. After Uninit the
// answer is still 0 but the pointer is null, so callers check the pointer, not the result. out
// itself must not be null. The getters below follow the same rules.
int CControl::GetVISkinCtrl(IVISkinCtrl** out)
{
    *out = m_pSkinCtrl;
    return 0;
}

int CControl::GetVIUnitCtrl(IVIUnitCtrl** out)
{
    *out = m_pVIUnitCtrl;
    return 0;
}

int CControl::GetDiagnoseUnitCtrl(IDiagnoseUnitCtrl** out)
{
    *out = m_pDiagnoseUnitCtrl;
    return 0;
}

int CControl::GetWarningUnitCtrl(IWarningUnitCtrl** out)
{
    *out = m_pWarningUnitCtrl;
    return 0;
}

int CControl::GetVehicleCtrl(IVehicleCtrl** out)
{
    *out = m_pVehicleCtrl;
    return 0;
}

int CControl::GetDriveRecordCtrl(IDriveRecordCtrl** out)
{
    *out = m_pDriveRecordCtrl;
    return 0;
}

int CControl::GetFuelCtrl(IFuelCtrl** out)
{
    *out = m_pFuelCtrl;
    return 0;
}

int CControl::SetKeepDays(int days)
{
    // Below one day every owner would prune all its dated records; the
    // setting refuses it (-4).
    return m_pGlobalSetting != nullptr ? m_pGlobalSetting->SetKeepDays(days) : -1;
}

// Falls back to the default once the settings object is gone, whereas SetKeepDays answers -1 in
// that state.
int CControl::GetKeepDays(int* out)
{
    *out = m_pGlobalSetting != nullptr ? m_pGlobalSetting->GetKeepDays() : CGlobalSetting::kDefaultKeepDays;
    return 0;
}

int CControl::GetMaxKeepDays(int* out)
{
    *out = CGlobalSetting::kMaxKeepDays;
    return 0;
}

int CControl::ResetKeepDays(int* out)
{
    *out = m_pGlobalSetting != nullptr ? m_pGlobalSetting->ResetKeepDays() : CGlobalSetting::kDefaultKeepDays;
    return 0;
}

// Narrower than ForceSaveToFileSys: vehicles save their settings through SaveSettings instead of
// SaveAll, and the drive record and fuel controllers are left out.
int CControl::ForceSaveStaticInfo()
{
    if (m_pSkinCtrl != nullptr) m_pSkinCtrl->ForceSaveStaticInfo();
    if (m_pVIUnitCtrl != nullptr) m_pVIUnitCtrl->ForceSaveStaticInfo();
    if (m_pDiagnoseUnitCtrl != nullptr) m_pDiagnoseUnitCtrl->ForceSaveStaticInfo();
    if (m_pWarningUnitCtrl != nullptr) m_pWarningUnitCtrl->ForceSaveStaticInfo();
    if (m_pVehicleCtrl != nullptr) m_pVehicleCtrl->SaveSettings();
    if (m_pGlobalSetting != nullptr) m_pGlobalSetting->Save(1);
    return 0;
}

// Vehicles pause first, before the controllers that Resume brings back ahead of them. The settings
// are saved last, so they are written even if the app is not resumed afterwards.
int CControl::Pause()
{
    if (m_pVehicleCtrl != nullptr) m_pVehicleCtrl->PauseAll();
    if (m_pSkinCtrl != nullptr) m_pSkinCtrl->Pause();
    if (m_pVIUnitCtrl != nullptr) m_pVIUnitCtrl->Pause();
    if (m_pDiagnoseUnitCtrl != nullptr) m_pDiagnoseUnitCtrl->Pause();
    if (m_pWarningUnitCtrl != nullptr) m_pWarningUnitCtrl->Pause();
    if (m_pDriveRecordCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pDriveRecordCtrl)->Pause();
    if (m_pFuelCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pFuelCtrl)->Pause();
    if (m_pGlobalSetting != nullptr) m_pGlobalSetting->Save(1);
    return 0;
}

// Vehicles resume last, when the other controllers here are running again; keep this the mirror of
// Pause.
int CControl::Resume()
{
    if (m_pSkinCtrl != nullptr) m_pSkinCtrl->Resume();
    if (m_pVIUnitCtrl != nullptr) m_pVIUnitCtrl->Resume();
    if (m_pDiagnoseUnitCtrl != nullptr) m_pDiagnoseUnitCtrl->Resume();
    if (m_pWarningUnitCtrl != nullptr) m_pWarningUnitCtrl->Resume();
    if (m_pDriveRecordCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pDriveRecordCtrl)->Resume();
    if (m_pFuelCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pFuelCtrl)->Resume();
    if (m_pVehicleCtrl != nullptr) m_pVehicleCtrl->ResumeAll();
    return 0;
}

int CControl::ForceSaveToFileSys()
{
    if (m_pVehicleCtrl != nullptr) m_pVehicleCtrl->SaveAll();
    if (m_pSkinCtrl != nullptr) m_pSkinCtrl->ForceSaveToFileSys();
    if (m_pVIUnitCtrl != nullptr) m_pVIUnitCtrl->ForceSaveToFileSys();
    if (m_pDiagnoseUnitCtrl != nullptr) m_pDiagnoseUnitCtrl->ForceSaveToFileSys();
    if (m_pWarningUnitCtrl != nullptr) m_pWarningUnitCtrl->ForceSaveToFileSys();
    if (m_pDriveRecordCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pDriveRecordCtrl)->ForceSaveToFileSys();
    if (m_pFuelCtrl != nullptr) static_cast<ICtrlProtocol*>(m_pFuelCtrl)->ForceSaveToFileSys();
    if (m_pGlobalSetting != nullptr) m_pGlobalSetting->Save(1);
    return 0;
}

int CControl::DeviceCmdATX28(IOBD2DataChunnel* transport) { return Obd2LibOneShotDeviceSetX28(transport); }

// The 32 in the parameter is not enforced, since an array parameter is just a pointer in C++. The
// caller must really supply 32 bytes.
int CControl::DeviceGetATX03Info(IOBD2DataChunnel* transport, char out[32])
{
    return Obd2LibOneShotDeviceGetID(transport, out);
}

// Progress goes to the listener, and the library's result is returned unchanged.
int CControl::DeviceUpdateSoftware(IOBD2DataChunnel* transport, IObd2DevicesoftWareUpdateListener* listener,
                                   const char* path)
{
    return Obd2LibOneShotDeviceUpdateSoftware(transport, listener, path);
}

int CControl::DeviceSetATX08(IOBD2DataChunnel* transport, int on)
{
    return Obd2LibOneShotDeviceSetSwitchX08(transport, on);
}

} // namespace Obd2Core
