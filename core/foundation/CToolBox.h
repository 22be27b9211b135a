#pragma once
// The registry that the core's root object fills and hands to every
// controller's Init: the configuration controller, the four unit controllers,
// the global setting, the vehicle list, the core's data folder and the
// configuration file path. Filled once before any Init, only read afterwards.

#include <cstdint>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CConfigCtrl;
class CGlobalSetting;
class CVehicleCtrl;
class IWarningUnitCtrl;
class IDiagnoseUnitCtrl;
class IVIUnitCtrl;
class IVISkinCtrl;

class CToolBox {
public:
    CToolBox();
    virtual ~CToolBox();
    CToolBox(const CToolBox&) = delete;
    CToolBox& operator=(const CToolBox&) = delete;

    CConfigCtrl* GetConfigCtrl() const { return m_pConfigCtrl; }
    IWarningUnitCtrl* GetWarningUnitCtrl() const { return m_pWarningUnitCtrl; }
    IDiagnoseUnitCtrl* GetDiagnoseUnitCtrl() const { return m_pDiagnoseUnitCtrl; }
    IVIUnitCtrl* GetVIUnitCtrl() const { return m_pVIUnitCtrl; }
    IVISkinCtrl* GetVISkinCtrl() const { return m_pVISkinCtrl; }
    // The account's core folder, ending in a path separator.
    const char* GetDataDir() const { return m_szDataDir; }
    CGlobalSetting* GetGlobalSetting() const { return m_pGlobalSetting; }
    CVehicleCtrl* GetVehicleCtrl() const { return m_pVehicleCtrl; }
    // Full path of the core's INI configuration file.
    const char* GetConfigFilePath() const { return m_szConfigFilePath; }
    // Always 0: the only language whose files the configuration opens.
    int GetLanguage() const { return m_nLanguage; }

    void SetConfigCtrl(CConfigCtrl* p) { m_pConfigCtrl = p; }
    void SetWarningUnitCtrl(IWarningUnitCtrl* p) { m_pWarningUnitCtrl = p; }
    void SetDiagnoseUnitCtrl(IDiagnoseUnitCtrl* p) { m_pDiagnoseUnitCtrl = p; }
    void SetVIUnitCtrl(IVIUnitCtrl* p) { m_pVIUnitCtrl = p; }
    void SetVISkinCtrl(IVISkinCtrl* p) { m_pVISkinCtrl = p; }
    void SetGlobalSetting(CGlobalSetting* p) { m_pGlobalSetting = p; }
    void SetVehicleCtrl(CVehicleCtrl* p) { m_pVehicleCtrl = p; }
    // Copied into the 512-byte field, cut to fit (null gives empty).
    void SetDataDir(const char* dir);
    void SetConfigFilePath(const char* path);

    CConfigCtrl* m_pConfigCtrl;
    IWarningUnitCtrl* m_pWarningUnitCtrl;
    IDiagnoseUnitCtrl* m_pDiagnoseUnitCtrl;
    IVIUnitCtrl* m_pVIUnitCtrl;
    IVISkinCtrl* m_pVISkinCtrl;
    char m_szDataDir[SYS_MAX_PATH];
    CGlobalSetting* m_pGlobalSetting;
    CVehicleCtrl* m_pVehicleCtrl;
    char m_szConfigFilePath[SYS_MAX_PATH];
    int m_nLanguage;
};

} // namespace Obd2Core
