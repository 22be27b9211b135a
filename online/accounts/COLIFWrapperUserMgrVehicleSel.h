#pragma once
// Facade of the vehicle selection: every slot is a locked call on the current
// user manager's vehicle-selection part; the two adapter-family tests answer
// 0 while the gate is closed.
#include "online/accounts/IOLIFUserVehicleSelMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperUserMgrVehicleSel final : public IOLIFUserVehicleSelMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperUserMgrVehicleSel(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int SelCurVehicle(const _taguuid_t* vehicle) override;
    int GetCurSelVehicle(_taguuid_t* out) override;
    int ConnectVehicle() override;
    int DisconnectVehicle() override;
    int IsConnectVehicle(int* out) override;
    int GetVehicleConnectStatus(const _taguuid_t* vehicle, int* status, char16_t* text) override;
    int BtDeviceIsOpened(int* out) override;
    int IsVehicleGenericDevice(const _taguuid_t* vehicle) override;
    int IsVehicleYarxDevice(const _taguuid_t* vehicle) override;
    int SetPosCapability(int capability) override;
    int GetPosCapability(int* out) override;
    int SetPos(const uint8_t* record) override;
    int SetPhoneData(const uint8_t* record) override;
    int SetPhoneDataEx(const uint8_t* record) override;
};
