#pragma once
// The connection of one vehicle to its adapter while the vehicle's worker
// thread runs: the state machine (1 waiting for the link, 2 initialising the
// adapter, 3 connected), the eight request actors, the execution of one OBD
// request at a time and the maker adapter's device commands. Pump, Execute
// and the actors run on "Obd2CoreThread" only; other threads read the state,
// the actors and the last executed request, leave device commands for the
// next step and set the stop flag. One instance at a time per process: the
// driver's flat interface works on one global session.
#include <atomic>
#include <cstdint>

#include "core/link/VSDAContentRequest.h"
#include "core/link/driver/IOBD2DataChunnel.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "systemlib/system/systemapi.h"

class CVDAActor;
class CVDAActorSensor;
class CVDAActorFreezeFrame;
class CVDAActorTroubleCode;
class CVDAActorClearTroubleCode;
class CVDAActorO2SMonitor;
class CVDAActorSpecialMonitor;
class CVDAActorUnconfirmedTroubleCode;
class CVDAActorVehicleInfo;

namespace Obd2Core {

class CConfigCtrl;
class IVDAKestrovaneCallback;

class CVDAMgr final {
public:
    static constexpr uint32_t kInitSpacingMs = 1001;     // between adapter initialisation attempts
    static constexpr uint32_t kReqFailedLimitMs = 12001; // failing requests before re-initialisation
    static constexpr int kActorCount = 8;
    static constexpr int kLastParamSize = 36;

    // Opens the transport and the driver session on it: state 2 when the
    // transport opened, else 1. config and callback may be null.
    CVDAMgr(CConfigCtrl* config, IOBD2DataChunnel* chunnel, IVDAKestrovaneCallback* callback);
    // Stops the actors, releases the driver session, closes the transport.
    ~CVDAMgr();
    CVDAMgr(const CVDAMgr&) = delete;
    CVDAMgr& operator=(const CVDAMgr&) = delete;

    virtual CVDAActorSensor* GetSensor();
    virtual CVDAActorFreezeFrame* GetFreezeFrame();
    virtual CVDAActorTroubleCode* GetTroubleCode();
    virtual CVDAActorClearTroubleCode* GetClearTroubleCode();
    virtual CVDAActorO2SMonitor* GetO2SMonitor();
    virtual CVDAActorSpecialMonitor* GetSpecialMonitor();
    virtual CVDAActorUnconfirmedTroubleCode* GetUnconfirmedTroubleCode();
    virtual CVDAActorVehicleInfo* GetVehicleInfo();
    virtual int GetState();

    // One step of the state machine: 10 when stopped or nothing to do, else 0;
    // *connected is 1 when the state is 3 after the step.
    int Pump(int* connected);
    // Runs one request (kind 1-8; other kinds run nothing): 0, 10 when aborted
    // or nothing was read, else the actor's error.
    int Execute(int kind, const uint8_t* bitmap);

    // Device commands for the next connected step: 0, or -1 outside state 3.
    int DeviceSetX28();
    int DeviceGetID(char out[32]);
    int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path);
    int DeviceSetSwitchX08(int value);

    // The stop flag doubles as the driver's abort flag.
    void SetStopFlag(int32_t value) { __atomic_store_n(&m_nStopFlag, value, __ATOMIC_SEQ_CST); }
    int32_t IsStopSet() const { return __atomic_load_n(&m_nStopFlag, __ATOMIC_SEQ_CST); }
    // The vehicle manager's Stop sets state 0 just before deletion.
    void SetState(int state) { m_nState.store(state); }

    // The last executed request, read by the sub-managers after each turn.
    int GetLastResult() const { return m_nLastResult; }
    int GetLastKind() const { return m_nLastKind; }
    const uint8_t* GetLastParam() const { return m_lastParam; }

private:
    void InitStep();
    void LinkCheck();
    void RunDeviceCommands();
    int StartActors();
    void StopActors();
    void SetLast(int result, int kind, const uint8_t* bitmap);

    IOBD2DataChunnel* m_pChunnel;
    CConfigCtrl* m_pConfig;
    CVDAActor* m_pActors[kActorCount];
    std::atomic<int32_t> m_nState;
    int32_t m_nStopFlag;
    uint32_t m_nInitTick;
    uint32_t m_nReqOkTick;
    int32_t m_nLastResult;
    int32_t m_nLastKind;
    uint8_t m_lastParam[kLastParamSize];
    sysHandle m_hMutex;
    char m_szDeviceId[32];
    int32_t m_nX28Wanted;
    int32_t m_nUpdateWanted;
    IObd2DevicesoftWareUpdateListener* m_pUpdateListener;
    char m_szUpdatePath[SYS_MAX_PATH];
    int32_t m_nSwitchWanted;
    int32_t m_nSwitchValue;
    IVDAKestrovaneCallback* m_pCallback;
};

} // namespace Obd2Core
