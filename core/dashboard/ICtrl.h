#pragma once
// The core's root object as the online logic sees it: its controllers, the
// keep days, the life-cycle calls, and four adapter commands that run on a
// driver session of their own when no vehicle owns the link. Every operation
// answers 0 unless said otherwise.
#include "core/link/driver/IOBD2DataChunnel.h"
#include "core/link/driver/Obd2DeviceDefine.h"

namespace Obd2Core {

class CToolBox;
class IVISkinCtrl;
class IVIUnitCtrl;
class IDiagnoseUnitCtrl;
class IWarningUnitCtrl;
class IVehicleCtrl;
class IDriveRecordCtrl;
class IFuelCtrl;

class ICtrl {
public:
    // A controller this build does not have yet is handed out as null.
    virtual int GetVISkinCtrl(IVISkinCtrl** out) = 0;
    virtual int GetVIUnitCtrl(IVIUnitCtrl** out) = 0;
    virtual int GetDiagnoseUnitCtrl(IDiagnoseUnitCtrl** out) = 0;
    virtual int GetWarningUnitCtrl(IWarningUnitCtrl** out) = 0;
    virtual int GetVehicleCtrl(IVehicleCtrl** out) = 0;
    virtual int GetDriveRecordCtrl(IDriveRecordCtrl** out) = 0;
    virtual int GetFuelCtrl(IFuelCtrl** out) = 0;
    virtual int SetKeepDays(int days) = 0;
    virtual int GetKeepDays(int* out) = 0;
    virtual int GetMaxKeepDays(int* out) = 0;
    virtual int ResetKeepDays(int* out) = 0;
    virtual int ForceSaveStaticInfo() = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int ForceSaveToFileSys() = 0;
    virtual int DeviceCmdATX28(IOBD2DataChunnel* transport) = 0;
    virtual int DeviceGetATX03Info(IOBD2DataChunnel* transport, char out[32]) = 0;
    virtual int DeviceUpdateSoftware(IOBD2DataChunnel* transport, IObd2DevicesoftWareUpdateListener* listener,
                                     const char* path) = 0;
    virtual int DeviceSetATX08(IOBD2DataChunnel* transport, int on) = 0;
    virtual int Init(CToolBox* toolBox) = 0;
    virtual int Uninit() = 0;

protected:
    ~ICtrl() = default;
};

} // namespace Obd2Core
