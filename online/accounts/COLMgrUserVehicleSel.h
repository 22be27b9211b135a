#pragma once
// The account's current vehicle and its connection to the adapter. The
// selection lives only while the manager is open; the vehicle that was
// connected is remembered in the account's storage by the connection worker,
// and the next opening reconnects it. The manager has no lock of its own:
// the interface operations run under the global interface lock, Open, Close,
// Run and the foreground/background switches on "Obd2LogicMainThread" while
// the gate keeps the interface out, and the worker guards itself.
#include <memory>

#include "online/accounts/IOLIFUserVehicleSelMgr.h"
#include "online/core/COLMgr.h"
#include "online/core/IOLUserVehicleSel.h"

class IOLIFUserInfoMgr;
class IOLVehicleConnectionHost;
class COLWorkerUserVehicleConnection;
class COLVehicleConnectionHost;

class COLMgrUserVehicleSel final : public COLMgr, public IOLIFUserVehicleSelMgr, public IOLUserVehicleSel {
public:
    // info: the account-information manager, borrowed (asked for vehicle
    // records). host: where the connection finds the core, the storage and
    // the event sink; null takes the running controller's.
    explicit COLMgrUserVehicleSel(IOLIFUserInfoMgr* info, IOLVehicleConnectionHost* host = nullptr);
    ~COLMgrUserVehicleSel() override;
    COLMgrUserVehicleSel(const COLMgrUserVehicleSel&) = delete;
    COLMgrUserVehicleSel& operator=(const COLMgrUserVehicleSel&) = delete;

    // COLMgr
    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t*) override { return 0; }
    int Close() override;
    int Run() override;
    int EnterFGRun() override;
    int EnterBGPause() override;

    // IOLIFUserVehicleSelMgr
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

    // For the owner when the current vehicle is deleted and no other is
    // left: ends and forgets the connection, and none is current. -1 when
    // closed.
    int ClearCurVehicle();

    // For the owner and the controller: ends the connection but keeps it
    // remembered for the next opening; -1 when closed or nothing is current.
    int CloseConnection() override;

private:
    // The bound adapter's Bluetooth name (terminated, 32 units at most) when
    // the vehicle has an adapter of kind 1; false otherwise.
    bool BtNameOf(const _taguuid_t* vehicle, char16_t name[33]);
    IOLVehicleConnectionHost* Host();
    // Opens the connection to the vehicle and hands it the phone's position
    // capability given earlier (a connection starts with none).
    int OpenConnection(const _taguuid_t* vehicle);

    int m_bOpened;
    IOLIFUserInfoMgr* m_pInfo;
    std::unique_ptr<COLWorkerUserVehicleConnection> m_pWorker;
    int m_bSelected;
    _taguuid_t m_curVehicle;
    // The phone's position capability as last given; -1 before any.
    int m_nPosCapability;
    IOLVehicleConnectionHost* m_pHost;
    std::unique_ptr<COLVehicleConnectionHost> m_pOwnHost;
};
