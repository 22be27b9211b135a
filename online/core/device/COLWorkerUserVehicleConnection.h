#pragma once
// Connects the account's selected vehicle to its adapter. Open finds the core
// vehicle, builds its three channels (the Bluetooth LE data channel, the
// phone data and phone position channels), registers five listeners with the
// vehicle and its managers and stores the selection; the next Run starts the
// vehicle, whose own thread "Obd2CoreThread" then runs the connection. Every
// event of the vehicle is relayed to the global event sink with the vehicle's
// id; a changed phone position is announced at most every 2,000 ms.
//
// Threads and locks: Open, Close and the inputs come from facade calls, Run
// from "Obd2LogicMainThread", the relays from "Obd2CoreThread". Open and
// Close run one at a time under a mutex of their own; the worker's mutex
// guards the state, the channels and the position bookkeeping, and is never
// held while the vehicle's listeners are registered or cleared or while the
// vehicle stops. The relays take only a small lock of their own (never held
// while calling out), so Close can wait for the vehicle's thread while a
// relay is in flight, and a listener of the screens may call back into the
// worker from a relay (but not Open or Close, which wait for that thread).
#include <cstdint>
#include <mutex>

#include "core/diagnosis/IVehicleWarningMgrListen.h"
#include "core/dashboard/IVehicleVIMgrListen.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleConnectListen.h"
#include "core/samples/IVehicleDriveRecordMgrListen.h"
#include "core/samples/IVehicleFuelMgrListen.h"
#include "online/core/IOLWorker.h"
#include "online/core/device/IOLVehicleConnectionHost.h"
#include "systemlib/system/systemapi.h"

class COLChunnelES;
class COLChunnelPS;
class COLChunnelVSBT40;

class COLWorkerUserVehicleConnection : public IOLWorker {
public:
    class CCoreConnectListen : public Obd2Core::IVehicleConnectListen {
    public:
        explicit CCoreConnectListen(COLWorkerUserVehicleConnection* owner) : m_pOwner(owner) {}
        void OnConnectState(int32_t state, const char16_t* text) override;

    private:
        COLWorkerUserVehicleConnection* m_pOwner;
    };
    class CCoreDriveRecordListen : public Obd2Core::IVehicleDriveRecordMgrListen {
    public:
        explicit CCoreDriveRecordListen(COLWorkerUserVehicleConnection* owner) : m_pOwner(owner) {}
        void OnAddTourInfoChanged() override;

    private:
        COLWorkerUserVehicleConnection* m_pOwner;
    };
    class CCoreFuelListen : public Obd2Core::IVehicleFuelMgrListen {
    public:
        explicit CCoreFuelListen(COLWorkerUserVehicleConnection* owner) : m_pOwner(owner) {}
        void OnAddTourInfoChanged() override;

    private:
        COLWorkerUserVehicleConnection* m_pOwner;
    };
    class CCoreWarnListen : public Obd2Core::IVehicleWarningMgrListen {
    public:
        explicit CCoreWarnListen(COLWorkerUserVehicleConnection* owner) : m_pOwner(owner) {}
        void OnWarning(const _taguuid_t* unit, int32_t remindKind, const char16_t* text) override;

    private:
        COLWorkerUserVehicleConnection* m_pOwner;
    };
    class CCoreVIListen : public Obd2Core::IVehicleVIMgrListen {
    public:
        explicit CCoreVIListen(COLWorkerUserVehicleConnection* owner) : m_pOwner(owner) {}
        void OnVehicleMileageUpdate() override;
        void OnVehicleDriveInfoUpdate() override;

    private:
        COLWorkerUserVehicleConnection* m_pOwner;
    };

    // Position announcements are at least this far apart.
    static constexpr int32_t kPosNotifySpanMs = 2000;

    // The host is not owned and outlives the worker; the user storage is
    // taken from it now.
    explicit COLWorkerUserVehicleConnection(IOLVehicleConnectionHost* host);
    ~COLWorkerUserVehicleConnection() override;
    COLWorkerUserVehicleConnection(const COLWorkerUserVehicleConnection&) = delete;
    COLWorkerUserVehicleConnection& operator=(const COLWorkerUserVehicleConnection&) = delete;

    // 0; -1 when already open, when the core or the account does not know
    // the vehicle, or when its adapter is of a kind other than 0 and 1.
    int Open(const _taguuid_t* vehicle);
    // Stops the vehicle and drops the channels; with forget the stored
    // selection becomes all zeros. 0 (also when closed).
    int Close(int forget);
    int IsOpen();

    // IOLWorker: 10 while closed, else 0.
    int Run() override;
    // End / allow the Bluetooth channel's blocking scans.
    int Pause() override;
    int Resume() override;

    int SetPosCapability(int kind);
    int GetPosCapability(int* out);
    // The facade's 64-byte position record; dropped while closed. 0.
    int SetPos(const uint8_t* record);
    // The 32-byte phone capability record and a phone data record of at least
    // 38 bytes; dropped while closed. 0.
    int SetPhoneData(const uint8_t* record);
    int SetPhoneDataEx(const uint8_t* record);
    // -1 while closed; else whether Bluetooth is on; 0.
    int IsBTOpen(int* out);
    // Raises the position event for the open vehicle.
    void NotifyPosUpdate();
    int GetDefaultRet() { return 0; }

private:
    enum { kStateClosed = 0, kStateOpened = 1, kStateStarted = 2 };

    // The open vehicle's id and the sink to relay to; false while closed.
    bool RelayTarget(_taguuid_t* vehicle, IOLVehicleEventSink** sink);
    void RelayStatus(int32_t state, const char16_t* text);
    void RelayWarning(const _taguuid_t* unit, int32_t kind, const char16_t* text);
    void RelayFuel();
    void RelayDriveRecord();
    void RelayMileage();
    void RelayDriveInfo();
    void RegisterListeners(Obd2Core::IKestrovane* vehicle);
    void ClearListeners(Obd2Core::IKestrovane* vehicle);

    IOLVehicleConnectionHost* m_pHost;
    IOLUserVehicleStore* m_pStore;
    sysHandle m_hLifeMutex;  // one Open or Close at a time
    sysHandle m_hMutex;
    int m_nState;
    uint32_t m_nSession;
    Obd2Core::IKestrovane* m_pVehicle;
    COLChunnelVSBT40* m_pBT;
    COLChunnelES* m_pES;
    COLChunnelPS* m_pPS;
    uint8_t m_latestPos[8];
    int m_nHasLatestPos;
    uint8_t m_announcedPos[8];
    int m_nAnnounced;
    uint32_t m_nAnnounceTick;

    // Relay state, under m_relayMutex only.
    std::mutex m_relayMutex;
    int m_nRelayOpen;
    _taguuid_t m_relayVehicle;
    IOLVehicleEventSink* m_pRelaySink;

    // The Bluetooth channel's abort flag, reachable while a scan holds m_hMutex.
    std::mutex m_abortMutex;
    COLChunnelVSBT40* m_pAbortBT;
    int m_nPaused;

    CCoreConnectListen m_connectListen;
    CCoreDriveRecordListen m_driveRecordListen;
    CCoreFuelListen m_fuelListen;
    CCoreWarnListen m_warnListen;
    CCoreVIListen m_viListen;
};
