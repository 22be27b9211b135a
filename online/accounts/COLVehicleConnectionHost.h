#pragma once
// The vehicle connection's surroundings in the running logic: the open
// account's vehicle core, the controller's global event sink and the open
// account's user storage, each looked up on the controller when asked, so
// the connection never keeps a part the controller has replaced.
#include "online/core/device/IOLVehicleConnectionHost.h"

class IOLCBSMgrSinkUser;

class COLVehicleConnectionHost final : public IOLVehicleConnectionHost,
                                       public IOLUserVehicleStore,
                                       public IOLVehicleEventSink {
public:
    COLVehicleConnectionHost() = default;

    // IOLVehicleConnectionHost
    Obd2Core::ICtrl* GetCoreCtrl() override;
    IOLVehicleEventSink* GetVehicleEventSink() override { return this; }
    IOLUserVehicleStore* GetUserVehicleStore() override { return this; }

    // IOLUserVehicleStore: null / nothing while no account storage is open.
    const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoById(const _taguuid_t* vehicle) override;
    void SetSelectedVehicle(const _taguuid_t* vehicle) override;
    int GetSelectedVehicle(_taguuid_t* out) override;

    // IOLVehicleEventSink: forwarded to the controller's global event sink.
    void OnVehicleStatusUpdated(const _taguuid_t* vehicle, int status, const char16_t* text) override;
    void OnVehicleWarnUnitHappened(const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                   const char16_t* text) override;
    void OnVehicleFuelUpdate(const _taguuid_t* vehicle) override;
    void OnVehicleDRUpdate(const _taguuid_t* vehicle) override;
    void OnVehiclePosUpdate(const _taguuid_t* vehicle) override;
    void OnVehicleMileageUpdate(const _taguuid_t* vehicle) override;
    void OnVehicleDriveInfoUpdate(const _taguuid_t* vehicle) override;

private:
    static IOLCBSMgrSinkUser* UserStorage();
};
