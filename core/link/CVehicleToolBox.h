#pragma once
// The per-vehicle registry that the vehicle manager hands to its six
// sub-managers: the connection while started, the phone channels, the core's
// tools, the vehicle's uuid and folder, the keep days and the vehicle
// setting. Written by the vehicle manager (construction, Start, Stop, and the
// keep days and setting on every worker turn); read by the sub-managers
// without a lock of its own.
#include <cstdint>

#include "core/link/VSDAContentRequest.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CToolBox;
class CVDAMgr;
class IPSChunnel;
class IOSChunnel;
class IKestrovanePrototal;

class CVehicleToolBox {
public:
    CVehicleToolBox();
    virtual ~CVehicleToolBox();
    CVehicleToolBox(const CVehicleToolBox&) = delete;
    CVehicleToolBox& operator=(const CVehicleToolBox&) = delete;

    CToolBox* GetCoreTools() const { return m_pCoreTools; }
    const _taguuid_t* GetUuid() const { return &m_uuid; }
    const char* GetVehicleDir() const { return m_szVehicleDir; }

    // Each rebuilds the vehicle folder when the uuid is not all zero: the
    // core's data folder followed by "vehicle_%s/" with the uuid's text.
    void SetCoreTools(CToolBox* tools);
    void SetUuid(const _taguuid_t* uuid);

    CVDAMgr* m_pVDAMgr;                 // the connection while started
    IKestrovanePrototal* m_pSampleMgr;  // the vehicle's sample manager
    CToolBox* m_pCoreTools;
    _taguuid_t m_uuid;
    char m_szVehicleDir[SYS_MAX_PATH];
    int32_t m_nKeepDays;
    IPSChunnel* m_pPSChunnel;
    IOSChunnel* m_pOSChunnel;
    tagVehicleSetting_t m_setting;
    IKestrovanePrototal* m_pVIMgr;      // the vehicle's dashboard manager

private:
    void BuildVehicleDir();
};

} // namespace Obd2Core
