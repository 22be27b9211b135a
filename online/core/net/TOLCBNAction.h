#pragma once
// Common state and slots 0-8 of every cloud request class. A request class is
//
//   class COLCBNActionUserLogin final : public TOLCBNAction<IOLCBNActionUserLogin, 0x10002> {
//       int Request() override { return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::Logon); }
//       // SetParam, getters, SetResult of IOLCBNActionUserLogin; fields built from
//       // OLCBNActionFields.h; SetResult stores m_nRet and empties the results first.
//   };
//
// The constructor takes a fresh id (OLNewActionID) and zeroes the common state;
// the class's own fields start zeroed too. Finish hands the request to the
// registered request manager (OLGetNetActionMgr). Release closes the request's
// open network calls before destroying it, so that no late answer can reach a
// request being freed; classes must not override Release.
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/OLNewActionID.h"

template <class TIface, int kKind>
class TOLCBNAction : public TIface {
public:
    TOLCBNAction() : m_nID(OLNewActionID()) {}
    TOLCBNAction(const TOLCBNAction&) = delete;
    TOLCBNAction& operator=(const TOLCBNAction&) = delete;

    int Finish() override
    {
        COLNetActionMgr* mgr = OLGetNetActionMgr();
        if (mgr == nullptr) {
            return -1;
        }
        mgr->FinishAction(this);
        return 0;
    }
    int Release() override
    {
        COLNetCallRegistry::ForgetRequest(this);
        delete this;
        return 0;
    }
    int GetType() override { return kKind; }
    int GetRet() override { return m_nRet; }
    unsigned GetID() override { return m_nID; }
    int SetCallback(void* param, OLCBNActionCallback callback) override
    {
        m_pCallbackParam = param;
        m_pCallback = callback;
        return 0;
    }
    OLCBNActionCallback GetCallback() override { return m_pCallback; }
    void* GetCallbackParam() override { return m_pCallbackParam; }

protected:
    virtual ~TOLCBNAction() = default;

    // The back end of the registered request manager; null when there is none.
    static IOLCBNMgrSink* NetSink()
    {
        COLNetActionMgr* mgr = OLGetNetActionMgr();
        return mgr != nullptr ? mgr->GetNetSink() : nullptr;
    }

    // Sends the request through a group operation of the back end, e.g.
    // SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::SearchSkin).
    template <class TSink>
    int SendTo(TSink* (IOLCBNMgrSink::*getSink)(), int (TSink::*operation)(IOLCBNAction*))
    {
        IOLCBNMgrSink* sink = NetSink();
        TSink* sub = sink != nullptr ? (sink->*getSink)() : nullptr;
        if (sub == nullptr) {
            return FinishFailed();
        }
        return (sub->*operation)(this);
    }
    // Sends the request through a root operation (adapter software requests).
    int SendToRoot(int (IOLCBNMgrSink::*operation)(IOLCBNAction*))
    {
        IOLCBNMgrSink* sink = NetSink();
        if (sink == nullptr) {
            return FinishFailed();
        }
        return (sink->*operation)(this);
    }
    // Without a back end the request finishes at once with -1 and empty results.
    int FinishFailed()
    {
        m_nRet = -1;
        Finish();
        return -1;
    }

    int m_nRet = 0;

private:
    unsigned m_nID;
    void* m_pCallbackParam = nullptr;
    OLCBNActionCallback m_pCallback = nullptr;
};
