#pragma once
// The upload of the account's own units of one kind (TOLUnitFamily.h), and
// for kinds with a picture upload their local sample pictures. States: 4 in
// step with the cloud, 5 the units' upload is in flight, 6 a picture upload is
// in flight. Created in 4: the login brought the cloud's list.
//
// Only "Obd2LogicMainThread" runs the worker and writes its state; the
// managers read the state from the facade's thread for the busy rule, so it
// is atomic. The worker has no mutex.
#include <atomic>
#include <type_traits>

#include "core/foundation/IUnitCtrlBase.h"
#include "core/foundation/UnitMgrSyncInfo.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/systemapi.h"

template <class TKind>
class TOLWorkerUnitSync final : public IOLWorker {
public:
    static constexpr bool kHasPicUpload = !std::is_void_v<typename TKind::TPicUploadAction>;
    // The units go up at most once per this many ms after a successful upload.
    static constexpr uint32_t kUploadIntervalMs = 300000;

    explicit TOLWorkerUnitSync(Obd2Core::IUnitCtrlBase* unitCtrl) : m_pUnitCtrl(unitCtrl)
    {
        SysMemSet(&m_picUnit, 0, sizeof(m_picUnit));
        SysMemSet(m_szPicPath, 0, sizeof(m_szPicPath));
    }
    ~TOLWorkerUnitSync() override
    {
        int state = m_nState.load();
        if ((state == 5 || state == 6) && m_nReq != 0) {
            COLNetActionMgr* mgr = OLGetNetActionMgr();
            if (mgr != nullptr) {
                mgr->CancelAction(m_nReq);
            }
        }
    }
    TOLWorkerUnitSync(const TOLWorkerUnitSync&) = delete;
    TOLWorkerUnitSync& operator=(const TOLWorkerUnitSync&) = delete;

    // In state 4 the upload step, else (kinds with pictures) the picture
    // step; 0 when a request was sent or one is awaited, else 10.
    int Run() override
    {
        int state = m_nState.load();
        if (state == 5 || state == 6) {
            return 0;
        }
        if (m_nLogoff == 2) {
            return 10;  // the log-off's one try is over
        }
        if (m_nLogoff == 1) {
            // The changed list goes up now, not after the wait since the last
            // upload; no picture starts. A change the try cannot send stays
            // marked modified in the account's list, for its next sign-in.
            m_nLogoff = 2;
            m_nUploadSoon.store(1);
            return UploadStep() == 0 ? 0 : 10;
        }
        if (UploadStep() == 0) {
            return 0;
        }
        if constexpr (kHasPicUpload) {
            return PicStep();
        } else {
            return 10;
        }
    }

    int GetState() const { return m_nState.load(); }

    // The account's log-off waits to go out: one more try to send the
    // changed list, then nothing goes out. Settled once that try, and an
    // upload or picture already in flight, is over. Logic thread.
    void BeginLogoff()
    {
        if (m_nLogoff == 0) {
            m_nLogoff = 1;
        }
    }
    bool InLogoff() const { return m_nLogoff != 0; }
    bool IsLogoffSettled() const
    {
        const int state = m_nState.load();
        return m_nLogoff == 2 && state != 5 && state != 6;
    }

    // A change the store shows (a unit shared or withdrawn, or the title,
    // description, car model or picture of a shared unit): the next turn
    // uploads without the wait after the last success, so the store never
    // lists a unit the user has withdrawn or lacks one shared minutes ago (or
    // its picture). Any thread.
    void UploadSoon() { m_nUploadSoon.store(1); }

private:
    static void OnUploadFinishedCB(void* param, IOLCBNAction* request)
    {
        static_cast<TOLWorkerUnitSync*>(param)->OnUploadFinished(request);
    }
    static void OnPicUploadedCB(void* param, IOLCBNAction* request)
    {
        static_cast<TOLWorkerUnitSync*>(param)->OnPicUploaded(request);
    }

    int UploadStep()
    {
        if constexpr (std::is_void_v<typename TKind::TUploadAction>) {
            return 10;
        } else {
            if (m_pUnitCtrl == nullptr) {
                return 10;
            }
            // Taken before the list is read: a change made after this goes
            // with this export or asks again.
            const bool soon = m_nUploadSoon.exchange(0) != 0;
            if (!soon && m_bSucceeded != 0 && SysTickElapsed(m_nLastSuccess) < kUploadIntervalMs) {
                return 10;
            }
            int modified = 0;
            if (m_pUnitCtrl->IsModified(&modified) != 0 || modified == 0) {
                // What was asked for went with an earlier export.
                return 10;
            }
            // Until an upload of this export succeeds, the change still waits
            // for no interval.
            auto keepSoon = [&] {
                if (soon) {
                    m_nUploadSoon.store(1);
                }
            };
            Obd2Core::tagUnitMgrSyncInfo_t info;
            SysMemSet(&info, 0, sizeof(info));
            int tick = 0;
            if (m_pUnitCtrl->GetSyncData(&info, &tick) != 0) {
                Obd2Core::FreeUnitMgrSyncInfo(&info);
                keepSoon();
                return 10;
            }
            char folder[512];
            SysMemSet(folder, 0, sizeof(folder));
            tagOLCBNMyUnits_t cloud;
            SysMemSet(&cloud, 0, sizeof(cloud));
            int made = TKind::SyncFolder(folder) == 0 ? OLCBNMyUnitsFromCore(folder, "%s.unit", &info, &cloud) : -1;
            Obd2Core::FreeUnitMgrSyncInfo(&info);
            if (made != 0) {
                // The list stays modified and goes again on a later turn.
                m_pUnitCtrl->EndSync(tick, -1, 0);
                keepSoon();
                return 10;
            }
            auto* request = new typename TKind::TUploadAction();
            int set = request->SetParam(&cloud);
            OLFreeCBNMyUnits(&cloud);
            if (set != 0) {
                request->Release();
                m_pUnitCtrl->EndSync(tick, -1, 0);
                keepSoon();
                return 10;
            }
            m_nTick = tick;
            m_bSoonInFlight = soon ? 1 : 0;
            m_nState.store(5);
            m_nReq = OLSendAction(request, this, &OnUploadFinishedCB);
            if (m_nReq == 0) {
                m_pUnitCtrl->EndSync(tick, -1, 0);
                keepSoon();
                m_nState.store(4);
            }
            return 0;
        }
    }

    void OnUploadFinished(IOLCBNAction* request)
    {
        if constexpr (!std::is_void_v<typename TKind::TUploadAction>) {
            if (m_nState.load() != 5 || request->GetID() != m_nReq) {
                return;
            }
            m_nReq = 0;
            auto* upload = static_cast<typename TKind::TUploadAction*>(request);
            if (upload->GetRet() == 0) {
                m_pUnitCtrl->EndSync(m_nTick, 0, upload->GetSyncTime());
                m_bSucceeded = 1;
                m_nLastSuccess = SysGetTickCount();
            } else {
                m_pUnitCtrl->EndSync(m_nTick, -1, 0);
                if (m_bSoonInFlight != 0) {
                    m_nUploadSoon.store(1);
                }
            }
            m_bSoonInFlight = 0;
            m_nState.store(4);
        }
    }

    // The first unit, in list order, with a local picture that exists goes
    // up; a unit whose local picture file is gone loses the local path.
    int PicStep()
    {
        if constexpr (kHasPicUpload) {
            int modified = 0;
            if (m_pUnitCtrl == nullptr || m_pUnitCtrl->IsModified(&modified) != 0 || modified != 0) {
                return 10;
            }
            int count = 0;
            if (m_pUnitCtrl->GetUnitCount(&count) != 0) {
                return 10;
            }
            for (int i = 0; i < count; ++i) {
                Obd2Core::IUnitBase* unit = nullptr;
                if (m_pUnitCtrl->GetUnitByIdx(i, &unit) != 0 || unit == nullptr) {
                    continue;
                }
                char path[512];
                SysMemSet(path, 0, sizeof(path));
                if (unit->GetSamplePicFilePath(path) != 0 || path[0] == 0) {
                    unit->Release();
                    continue;
                }
                FILE* f = SysFOpen(path, "rb");
                if (f == nullptr) {
                    char16_t name[128];
                    SysMemSet(name, 0, sizeof(name));
                    unit->GetSamplePicName(name);
                    unit->SetSamplePic(name, "");
                    unit->Release();
                    continue;
                }
                SysFClose(f);
                unit->GetUuid(&m_picUnit);
                unit->Release();
                SysMemCpy(m_szPicPath, path, sizeof(m_szPicPath));
                auto* request = new typename TKind::TPicUploadAction();
                request->SetParam(&m_picUnit, m_szPicPath);
                m_nState.store(6);
                m_nReq = OLSendAction(request, this, &OnPicUploadedCB);
                if (m_nReq == 0) {
                    ClearPic();
                    m_nState.store(4);
                }
                return 0;
            }
        }
        return 10;
    }

    void OnPicUploaded(IOLCBNAction* request)
    {
        if constexpr (kHasPicUpload) {
            if (m_nState.load() != 6 || request->GetID() != m_nReq) {
                return;
            }
            m_nReq = 0;
            auto* upload = static_cast<typename TKind::TPicUploadAction*>(request);
            if (upload->GetRet() == 0) {
                Obd2Core::IUnitBase* unit = nullptr;
                if (m_pUnitCtrl->GetUnitByUuid(m_picUnit, &unit) == 0 && unit != nullptr) {
                    char path[512];
                    SysMemSet(path, 0, sizeof(path));
                    // A picture replaced meanwhile stays; only the uploaded one is renamed.
                    if (unit->GetSamplePicFilePath(path) == 0 && SysStrCmp(path, m_szPicPath) == 0) {
                        char16_t name[128];
                        SysMemSet(name, 0, sizeof(name));
                        const char16_t* given = upload->GetPicName();
                        for (int i = 0; given != nullptr && i < 63 && given[i] != 0; ++i) {
                            name[i] = given[i];
                        }
                        // The name is the cloud's receipt for a picture it
                        // already holds, not an edit: the unit keeps the
                        // version that went up with it, so the store and the
                        // board in use read alike. The list stays marked
                        // modified, so the name still reaches the cloud.
                        uint32_t version = 0;
                        const bool known = unit->GetVersion(&version) == 0;
                        if (unit->SetSamplePic(name, "") == 0 && known) {
                            unit->SetVersion(version);
                        }
                    }
                }
                if (unit != nullptr) {
                    unit->Release();
                }
            }
            ClearPic();
            m_nState.store(4);
        }
    }
    void ClearPic()
    {
        SysMemSet(&m_picUnit, 0, sizeof(m_picUnit));
        SysMemSet(m_szPicPath, 0, sizeof(m_szPicPath));
        m_nReq = 0;
    }

    Obd2Core::IUnitCtrlBase* m_pUnitCtrl;
    std::atomic<int> m_nState{4};
    std::atomic<int> m_nUploadSoon{0};
    int m_bSoonInFlight = 0;
    int m_nLogoff = 0;  // 1 a log-off waits for the last try, 2 that try is made
    unsigned m_nReq = 0;
    int m_nTick = 0;
    int m_bSucceeded = 0;
    uint32_t m_nLastSuccess = 0;
    _taguuid_t m_picUnit;
    char m_szPicPath[512];
};
