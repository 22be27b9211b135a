#pragma once
// A vehicle of the vehicle list as the online logic drives it: its worker
// thread and connection, the maker adapter's device commands and device-file
// exchange, its six sub-managers and its settings.
#include <cstdint>

#include "core/link/IKestrovanePrototal.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/link/IVehicleConnectListen.h"
#include "core/link/IVehicleDeviceFileOptListener.h"
#include "core/link/VSDAContentRequest.h"
#include "core/link/driver/IOBD2DataChunnel.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IKestrovane {
public:
    virtual int GetUuid(_taguuid_t* out) = 0;
    virtual int SetConnectListen(IVehicleConnectListen* listener) = 0;
    virtual int ClearConnectListen() = 0;
    // -4 when a channel is null, -1 when a worker runs or cannot be started.
    virtual int Start(IPSChunnel* ps, IOSChunnel* os, IOBD2DataChunnel* chunnel) = 0;
    virtual int Stop() = 0;
    virtual int DeviceSetX28() = 0;
    virtual int DeviceGetID(char out[32]) = 0;
    virtual int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path) = 0;
    virtual int DeviceSetSwitchX08(int32_t flag) = 0;
    virtual int DeviceFileOptBegin(IVehicleDeviceFileOptListener* listener) = 0;
    virtual int DeviceFileOptList() = 0;
    virtual int DeviceFileOptDownload(const tagOBD2DeviceTourRecordIdx_t* record) = 0;
    virtual int DeviceFileOptDelete(const tagOBD2DeviceTourRecordIdx_t* record) = 0;
    virtual int DeviceFileOptEnd() = 0;
    virtual int GetConnectState() = 0;
    // out: 32 UTF-16 units or null.
    virtual int GetConnectStateText(char16_t* out) = 0;
    virtual int GetSampleMgr(IKestrovanePrototal** out) = 0;
    virtual int GetVIMgr(IKestrovanePrototal** out) = 0;
    virtual int GetWarningMgr(IKestrovanePrototal** out) = 0;
    virtual int GetDiagnoseMgr(IKestrovanePrototal** out) = 0;
    virtual int GetFuelMgr(IKestrovanePrototal** out) = 0;
    virtual int GetDriveRecordMgr(IKestrovanePrototal** out) = 0;
    virtual int SetSetting(const tagVehicleSetting_t* setting) = 0;
    virtual int GetSetting(tagVehicleSetting_t* out) = 0;
    virtual int ResetSetting(tagVehicleSetting_t* out) = 0;
    virtual int SaveSetting() = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int SaveAll() = 0;

protected:
    ~IKestrovane() = default;
};

} // namespace Obd2Core
