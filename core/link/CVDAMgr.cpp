/*
 * Drives one adapter link step by step. The constructor opens the transport and the driver; each
 * Pump then does the work of the current state: reopen the transport, initialise the adapter and
 * start the actors, or run queued device commands and check the link. Execute hands a request to
 * its actor and notes the outcome in the transport's request-failed flag, which LinkCheck later
 * reads to decide whether to initialise again. Device commands called from other threads only
 * leave flags and arguments under the mutex for a connected Pump to carry out, while the device id
 * is answered from a stored copy.
 */
#include "core/link/CVDAMgr.h"

#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "core/link/CVDAActorClearTroubleCode.h"
#include "core/link/CVDAActorFreezeFrame.h"
#include "core/link/CVDAActorO2SMonitor.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAActorSpecialMonitor.h"
#include "core/link/CVDAActorTroubleCode.h"
#include "core/link/CVDAActorUnconfirmedTroubleCode.h"
#include "core/link/CVDAActorVehicleInfo.h"
#include "core/link/IVDAKestrovaneCallback.h"
#include "core/link/driver/Obd2Lib.h"

namespace Obd2Core {

namespace {

// Positions in the actor list; request kind k uses the actor at k - 1.
enum { kSensor = 0, kFreeze, kCodes, kClear, kO2S, kSpecial, kPending, kInfo };

// Holds the mutex for one scope, early returns included. Copying is deleted because a copy would
// unlock a second time.
class CMutexLock {
public:
    explicit CMutexLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~CMutexLock() { SysUnlockMutex(m_h); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    sysHandle m_h;
};

} // namespace

CVDAMgr::CVDAMgr(CConfigCtrl* config, IOBD2DataChunnel* chunnel, IVDAKestrovaneCallback* callback)
    : m_pChunnel(chunnel), m_pConfig(config), m_pActors{}, m_nState(VEHICLE_STATE_WAIT_LINK), m_nStopFlag(0),
      m_nInitTick(0), m_nReqOkTick(0), m_nLastResult(0), m_nLastKind(0), m_lastParam{}, m_hMutex(nullptr),
      m_szDeviceId{}, m_nX28Wanted(0), m_nUpdateWanted(0), m_pUpdateListener(nullptr), m_szUpdatePath{},
      m_nSwitchWanted(0), m_nSwitchValue(0), m_pCallback(callback)
{
    m_hMutex = SysCreateMutex();
    // The slot order must match both the request kinds and the static_casts in the getters, which
    // do not check the actor's type.
    m_pActors[kSensor] = new CVDAActorSensor(config);
    m_pActors[kFreeze] = new CVDAActorFreezeFrame(config);
    m_pActors[kCodes] = new CVDAActorTroubleCode(config);
    m_pActors[kClear] = new CVDAActorClearTroubleCode(config);
    m_pActors[kO2S] = new CVDAActorO2SMonitor(config);
    m_pActors[kSpecial] = new CVDAActorSpecialMonitor(config);
    m_pActors[kPending] = new CVDAActorUnconfirmedTroubleCode(config);
    m_pActors[kInfo] = new CVDAActorVehicleInfo(config);
    Obd2LibInit(&m_nStopFlag);
    int opened = m_pChunnel != nullptr ? m_pChunnel->Open() : -1;
    Obd2LibOpen(m_pChunnel);
    m_nState.store(opened == 0 ? VEHICLE_STATE_INIT : VEHICLE_STATE_WAIT_LINK);
}

CVDAMgr::~CVDAMgr()
{
    // The actors stop while the driver session still exists, and the transport the session works
    // on is closed last. It is closed but not deleted here.
    StopActors();
    Obd2LibRelease();
    for (CVDAActor*& actor : m_pActors) {
        delete actor;
        actor = nullptr;
    }
    SysCloseMutex(m_hMutex);
    if (m_pChunnel != nullptr) {
        m_pChunnel->Close();
    }
}

CVDAActorSensor* CVDAMgr::GetSensor() { return static_cast<CVDAActorSensor*>(m_pActors[kSensor]); }
CVDAActorFreezeFrame* CVDAMgr::GetFreezeFrame() { return static_cast<CVDAActorFreezeFrame*>(m_pActors[kFreeze]); }
CVDAActorTroubleCode* CVDAMgr::GetTroubleCode() { return static_cast<CVDAActorTroubleCode*>(m_pActors[kCodes]); }
CVDAActorClearTroubleCode* CVDAMgr::GetClearTroubleCode()
{
    return static_cast<CVDAActorClearTroubleCode*>(m_pActors[kClear]);
}
CVDAActorO2SMonitor* CVDAMgr::GetO2SMonitor() { return static_cast<CVDAActorO2SMonitor*>(m_pActors[kO2S]); }
CVDAActorSpecialMonitor* CVDAMgr::GetSpecialMonitor()
{
    return static_cast<CVDAActorSpecialMonitor*>(m_pActors[kSpecial]);
}
CVDAActorUnconfirmedTroubleCode* CVDAMgr::GetUnconfirmedTroubleCode()
{
    return static_cast<CVDAActorUnconfirmedTroubleCode*>(m_pActors[kPending]);
}
CVDAActorVehicleInfo* CVDAMgr::GetVehicleInfo() { return static_cast<CVDAActorVehicleInfo*>(m_pActors[kInfo]); }
int CVDAMgr::GetState() { return m_nState.load(); }

int CVDAMgr::Pump(int* connected)
{
    if (connected != nullptr) {
        *connected = 0;
    }
    if (IsStopSet() != 0) {
        return 10;
    }
    const int state = m_nState.load();
    if (state == VEHICLE_STATE_CONNECTED) {
        // Commands run before LinkCheck, which may leave the connected state in this same step.
        RunDeviceCommands();
        LinkCheck();
    } else if (state == VEHICLE_STATE_INIT) {
        InitStep();
    } else if (state == VEHICLE_STATE_WAIT_LINK) {
        // The transport spaces its reconnection attempts itself.
        if (m_pChunnel != nullptr && m_pChunnel->Reopen() == 0) {
            // Only the state changes here; the adapter is initialised by a following Pump.
            m_nState.store(VEHICLE_STATE_INIT);
        }
        return 0;
    } else {
        return 10;
    }
    // Read again because InitStep or LinkCheck may have changed the state during this step.
    if (connected != nullptr) {
        *connected = m_nState.load() == VEHICLE_STATE_CONNECTED ? 1 : 0;
    }
    return 0;
}

void CVDAMgr::RunDeviceCommands()
{
    // The mutex stays held during the driver calls, so a thread posting a command waits until they
    // return. Each flag holds one command: switch values 1 and then 0 posted between two steps
    // send only the 0.
    CMutexLock lock(m_hMutex);
    if (m_nX28Wanted != 0) {
        m_nX28Wanted = 0;
        Obd2LibDeviceSetX28();
    }
    if (m_nSwitchWanted != 0) {
        m_nSwitchWanted = 0;
        Obd2LibDeviceSetSwitchX08(m_nSwitchValue);
    }
    if (m_nUpdateWanted != 0) {
        m_nUpdateWanted = 0;
        Obd2LibDeviceUpdateSoftware(m_pUpdateListener, m_szUpdatePath);
        m_pUpdateListener = nullptr;
        std::memset(m_szUpdatePath, 0, sizeof(m_szUpdatePath));
    }
}

void CVDAMgr::InitStep()
{
    if (m_pChunnel == nullptr || m_pChunnel->IsConnected() == 0) {
        m_nState.store(VEHICLE_STATE_WAIT_LINK);
        return;
    }
    // m_nInitTick is taken at the end of an attempt, so the pause comes on top of the attempt's
    // own duration: one that ended at tick 5000 lets the next begin at 6001.
    if (SysTickDiff(SysGetTickCount(), m_nInitTick) < kInitSpacingMs) {
        return;
    }
    const int adapterOk = Obd2LibInitAdapter() == 0 ? 1 : 0;
    SysSleep(500);
    if (adapterOk != 0 && Obd2LibDetectProtocol() == 0) {
        // A failure noted on the previous connection must not count against the new one.
        m_pChunnel->SetReqFailed(0);
        const int maker = m_pChunnel->IsYarxDevice() != 0 ? 1 : 0;
        if (maker != 0) {
            Obd2LibDeviceSetTime(SysGetTime());
        }
        // If an actor fails to start, the state stays at initialising and the whole attempt is
        // repeated after the spacing.
        if (StartActors() == 0) {
            {
                // The id and the connected state change under one lock, so DeviceGetID, which
                // tests the state under the same mutex, cannot see the new connection with the old
                // id.
                CMutexLock lock(m_hMutex);
                std::memset(m_szDeviceId, 0, sizeof(m_szDeviceId));
                if (maker != 0) {
                    char id[512] = {0};
                    Obd2LibDeviceGetID(id);
                    // Copies 31 of the 32 bytes; the last one stays zero from the memset and ends
                    // the text.
                    std::memcpy(m_szDeviceId, id, sizeof(m_szDeviceId) - 1);
                }
                m_nState.store(VEHICLE_STATE_CONNECTED);
            }
            if (maker != 0) {
                if (m_pCallback != nullptr) {
                    // Called with the mutex released and the state already connected, so device
                    // commands posted from the callback are accepted.
                    m_pCallback->OnDeviceReady();
                }
                int value = 0;
                int condition = 0;
                Obd2LibDeviceSetParamX11(m_pConfig != nullptr ? m_pConfig->GetRecordBeginTime() : 0);
                if (m_pConfig != nullptr) {
                    m_pConfig->GetWarnLowBat(&value, &condition);
                }
                Obd2LibDeviceSetOptionX05(0, value, condition);
                // Cleared so that one option's numbers cannot carry over into the next; without a
                // config, 0 and 0 are sent.
                value = condition = 0;
                if (m_pConfig != nullptr) {
                    m_pConfig->GetWarnHasTC(&value, &condition);
                }
                Obd2LibDeviceSetOptionX05(1, value, condition);
                value = condition = 0;
                if (m_pConfig != nullptr) {
                    m_pConfig->GetWarnCoTemp(&value, &condition);
                }
                Obd2LibDeviceSetOptionX05(2, value, condition);
            }
            // Failing requests are timed from the link being ready: an older
            // moment (or none yet) would drop it at its first unanswered one.
            m_nReqOkTick = SysGetTickCount();
        }
    }
    m_nInitTick = SysGetTickCount();
}

int CVDAMgr::StartActors()
{
    CVDAActorSensor* sensor = GetSensor();
    // The sensor actor starts ahead of the loop because its reader is cloned for the freeze-frame
    // and O2S actors before they start.
    int result = sensor->Start();
    if (result != 0) {
        return result;
    }
    GetFreezeFrame()->SetSensorReader(sensor->CloneReader());
    GetO2SMonitor()->SetSensorReader(sensor->CloneReader());
    for (int i = kFreeze; i < kActorCount; ++i) {
        result = m_pActors[i]->Start();
        if (result != 0) {
            // Undoes the start in reverse, the failed actor included: a failure at slot 2 stops 2,
            // 1 and 0.
            for (int k = i; k >= kSensor; --k) {
                m_pActors[k]->Stop();
            }
            return result;
        }
    }
    return 0;
}

void CVDAMgr::StopActors()
{
    for (CVDAActor* actor : m_pActors) {
        if (actor != nullptr) {
            actor->Stop();
        }
    }
}

void CVDAMgr::LinkCheck()
{
    if (m_pChunnel == nullptr || m_pChunnel->IsConnected() == 0) {
        m_nState.store(VEHICLE_STATE_WAIT_LINK);
        StopActors();
        return;
    }
    const uint32_t now = SysGetTickCount();
    if (m_pChunnel->GetReqFailed() != 0) {
        // m_nReqOkTick is the last check that found no failure, so one good request restarts the
        // wait. With the last good check at tick 10000, the link is dropped from tick 22001 on.
        if (SysTickDiff(now, m_nReqOkTick) >= kReqFailedLimitMs) {
            m_nState.store(VEHICLE_STATE_INIT);
            StopActors();
        }
        return;
    }
    m_nReqOkTick = now;
}

void CVDAMgr::SetLast(int result, int kind, const uint8_t* bitmap)
{
    m_nLastResult = result;
    m_nLastKind = kind;
    // Other kinds leave the parameter all zero, so no bitmap of an earlier PID request remains.
    // kVSDAPidBitmapSize must not exceed kLastParamSize.
    std::memset(m_lastParam, 0, sizeof(m_lastParam));
    if (kind == VSDA_REQ_PIDS && bitmap != nullptr) {
        std::memcpy(m_lastParam, bitmap, kVSDAPidBitmapSize);
    }
}

int CVDAMgr::Execute(int kind, const uint8_t* bitmap)
{
    if (kind < VSDA_REQ_PIDS || kind > VSDA_REQ_VEHICLE_INFO) {
        SetLast(0, kind, bitmap);
        if (m_pChunnel != nullptr) {
            m_pChunnel->SetReqFailed(0);
        }
        return 0;
    }
    if (kind == VSDA_REQ_PIDS) {
        uint8_t empty[kVSDAPidBitmapSize] = {0};
        // A null bitmap is passed on as an all-zero one, a request for no PID.
        GetSensor()->SetRequest(bitmap != nullptr ? bitmap : empty);
    }
    // Kinds count from 1 and slots from 0: kind 8 runs slot 7, the vehicle information. The range
    // check above keeps the index inside the array.
    const int result = m_pActors[kind - 1]->Execute();
    SetLast(result, kind, bitmap);
    if (result == 0) {
        if (m_pChunnel != nullptr) {
            m_pChunnel->SetReqFailed(0);
        }
        return 0;
    }
    // Neither a success nor a failure: the request-failed flag stays as it was, so LinkCheck's
    // timing is not disturbed.
    if (result == 10) {
        return 10;
    }
    if (m_pChunnel != nullptr) {
        m_pChunnel->SetReqFailed(1);
    }
    return result;
}

int CVDAMgr::DeviceSetX28()
{
    CMutexLock lock(m_hMutex);
    if (m_nState.load() != VEHICLE_STATE_CONNECTED) {
        return -1;
    }
    m_nX28Wanted = 1;
    return 0;
}

int CVDAMgr::DeviceGetID(char out[32])
{
    CMutexLock lock(m_hMutex);
    if (m_nState.load() != VEHICLE_STATE_CONNECTED) {
        return -1;
    }
    // A null out still returns 0, which makes the call a plain test for being connected.
    if (out != nullptr) {
        std::memset(out, 0, 32);
        SysStrCpy(out, 32, m_szDeviceId);
    }
    return 0;
}

int CVDAMgr::DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path)
{
    CMutexLock lock(m_hMutex);
    if (m_nState.load() != VEHICLE_STATE_CONNECTED) {
        return -1;
    }
    m_nUpdateWanted = 1;
    // The path is copied but the listener is kept as a pointer, so it must stay valid until the
    // command has run. A second call before then replaces both.
    m_pUpdateListener = listener;
    std::memset(m_szUpdatePath, 0, sizeof(m_szUpdatePath));
    if (path != nullptr) {
        SysStrCpy(m_szUpdatePath, SYS_MAX_PATH, path);
    }
    return 0;
}

int CVDAMgr::DeviceSetSwitchX08(int value)
{
    CMutexLock lock(m_hMutex);
    if (m_nState.load() != VEHICLE_STATE_CONNECTED) {
        return -1;
    }
    m_nSwitchWanted = 1;
    m_nSwitchValue = value;
    return 0;
}

} // namespace Obd2Core
