#pragma once
// The download of one shared unit's file of one kind (TOLUnitFamily.h) into
// the kind's staging folder. States: 0 idle, 1 wanted, 2 request in flight,
// 3 finished (id, staging file and result stay until End). The staged file
// stays on disk after End. Locking as in TOLWorkerSearchUnit.h.
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/IOLWorker.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/systemapi.h"

template <class TKind>
class TOLWorkerDownloadUnit final : public IOLWorker {
public:
    TOLWorkerDownloadUnit() : m_hMutex(SysCreateMutex()) { Clear(); }
    ~TOLWorkerDownloadUnit() override
    {
        unsigned req = 0;
        {
            CSysAutoLock lock(m_hMutex);
            req = m_nState == 2 ? m_nReq : 0;
            Clear();
        }
        Cancel(req);
        SysCloseMutex(m_hMutex);
    }
    TOLWorkerDownloadUnit(const TOLWorkerDownloadUnit&) = delete;
    TOLWorkerDownloadUnit& operator=(const TOLWorkerDownloadUnit&) = delete;

    // 0; -1 while a download is under way or finished and not ended, or when
    // the staging path cannot be built; -4 for a null id.
    int Begin(const _taguuid_t* id, IOLIFSearchSink* sink)
    {
        CSysAutoLock lock(m_hMutex);
        if (id == nullptr) {
            return -4;
        }
        if (m_nState != 0) {
            return -1;
        }
        if (TKind::StagingUnitFile(id, m_szFile) != 0) {
            Clear();
            return -1;
        }
        m_id = *id;
        m_pSink = sink;
        m_nState = 1;
        return 0;
    }
    // A download not yet ended: wanted, in flight, or finished with its
    // result and staged file.
    struct tagUnended_t {
        int state = 0;
        _taguuid_t id{};
        IOLIFSearchSink* sink = nullptr;
        int ret = 0;
        char file[512] = {};
    };
    // Takes out a download that was begun and not ended, its request
    // cancelled, and leaves the worker idle. False when none was begun.
    bool TakeUnended(tagUnended_t* out)
    {
        unsigned req = 0;
        {
            CSysAutoLock lock(m_hMutex);
            if (m_nState == 0) {
                return false;
            }
            out->state = m_nState;
            out->id = m_id;
            out->sink = m_pSink;
            out->ret = m_nRet;
            SysMemCpy(out->file, m_szFile, sizeof(out->file));
            req = m_nState == 2 ? m_nReq : 0;
            Clear();
        }
        Cancel(req);
        return true;
    }
    // Takes over a download of an idle worker: a finished one as it was (its
    // caller has heard the result), one still wanted or in flight asked for
    // again. -1 when this worker has a download of its own.
    int Adopt(const tagUnended_t& unended)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 0 || unended.state == 0) {
            return -1;
        }
        m_id = unended.id;
        m_pSink = unended.sink;
        SysMemCpy(m_szFile, unended.file, sizeof(m_szFile));
        m_szFile[sizeof(m_szFile) - 1] = 0;
        if (unended.state == 3) {
            m_nRet = unended.ret;
            m_nState = 3;
        } else {
            m_nState = 1;
        }
        return 0;
    }

    // Cancels a request in flight and forgets the download. 0.
    int End()
    {
        unsigned req = 0;
        {
            CSysAutoLock lock(m_hMutex);
            req = m_nState == 2 ? m_nReq : 0;
            Clear();
        }
        Cancel(req);
        return 0;
    }
    int Run() override
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 1) {
            return 10;
        }
        m_nState = 2;
        auto* request = new typename TKind::TDownloadAction();
        request->SetParam(&m_id, m_szFile);
        m_nReq = OLSendAction(request, this, &OnDownloadFinishedCB);
        if (m_nReq == 0) {
            Finished(-1);
        }
        return 0;
    }

    int IsFinished()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nState == 3 ? 1 : 0;
    }
    _taguuid_t GetUnitId()
    {
        CSysAutoLock lock(m_hMutex);
        return m_id;
    }
    void GetUnitFile(char* out512)
    {
        CSysAutoLock lock(m_hMutex);
        SysMemSet(out512, 0, 512);
        SysStrCpy(out512, 512, m_szFile);
    }
    int GetRet()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nRet;
    }
    int GetState()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nState;
    }
    // True, with the staged file, when a download of this id finished with 0.
    bool GetFinishedFile(const _taguuid_t* id, char* out512)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 3 || m_nRet != 0 || SysMemCmp(&m_id, id, sizeof(m_id)) != 0) {
            return false;
        }
        SysMemSet(out512, 0, 512);
        SysStrCpy(out512, 512, m_szFile);
        return out512[0] != 0;
    }

private:
    static void OnDownloadFinishedCB(void* param, IOLCBNAction* request)
    {
        auto* self = static_cast<TOLWorkerDownloadUnit*>(param);
        CSysAutoLock lock(self->m_hMutex);
        if (self->m_nState != 2 || request->GetID() != self->m_nReq) {
            return;
        }
        self->Finished(request->GetRet());
    }
    void Finished(int ret)
    {
        m_nRet = ret;
        m_nState = 3;
        if (m_pSink != nullptr) {
            m_pSink->OnFinished(ret);
        }
    }
    void Clear()
    {
        m_nState = 0;
        SysMemSet(&m_id, 0, sizeof(m_id));
        m_pSink = nullptr;
        SysMemSet(m_szFile, 0, sizeof(m_szFile));
        m_nReq = 0;
        m_nRet = 0;
    }
    static void Cancel(unsigned id)
    {
        COLNetActionMgr* mgr = OLGetNetActionMgr();
        if (id != 0 && mgr != nullptr) {
            mgr->CancelAction(id);
        }
    }

    sysHandle m_hMutex;
    int m_nState;
    _taguuid_t m_id;
    IOLIFSearchSink* m_pSink;
    char m_szFile[512];
    unsigned m_nReq;
    int m_nRet;
};
