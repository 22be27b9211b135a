#pragma once
// The network bridge: the cloud client's table of 67 C entries seen as the back
// end IOLCBNMgrSink. Each request operation reads the request's parameters through
// its getters and calls one entry with a call token, the parameters and the entry's
// completion; the completion stores the result in the request and finishes it, on
// whatever thread the cloud client answers.
//
// A late answer is harmless: the table sees call tokens, never requests, and a
// token is closed by Stop, by the bridge's destruction and by the request's
// release (COLNetCallRegistry). Stop first lets the table's Stop entry end its
// calls, then ends every call still open with -1 itself, so each request is
// finished once and the request manager can release it, cancelled ones included.
//
// A null entry fails its request with -1 before the operation returns; null head
// entries answer -1. The bridge owns nothing but its copy of the table.
#include "online/core/net/COLNetSinkWrapperDiag.h"
#include "online/core/net/COLNetSinkWrapperGroup.h"
#include "online/core/net/COLNetSinkWrapperMB.h"
#include "online/core/net/COLNetSinkWrapperNotify.h"
#include "online/core/net/COLNetSinkWrapperSample.h"
#include "online/core/net/COLNetSinkWrapperStat.h"
#include "online/core/net/COLNetSinkWrapperUser.h"
#include "online/core/net/COLNetSinkWrapperWarn.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapper final : public IOLCBNMgrSink {
public:
    // Copies the table; the caller may discard its own right after. A null table
    // gives a bridge whose every entry is null.
    explicit COLNetSinkWrapper(const tagOLCBNSinkMgr_t* table);
    // Closes this bridge's open calls without touching their requests.
    ~COLNetSinkWrapper();
    COLNetSinkWrapper(const COLNetSinkWrapper&) = delete;
    COLNetSinkWrapper& operator=(const COLNetSinkWrapper&) = delete;

    int Start() override;
    // Calls the Stop entry, then ends every call still open with -1.
    int Stop() override;
    int Pause() override;
    int Resume() override;
    IOLCBNMgrSinkUser* GetUserSink() override { return &m_user; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return &m_sample; }
    IOLCBNMgrSinkMB* GetMBSink() override { return &m_mb; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return &m_diag; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return &m_warn; }
    IOLCBNMgrSinkStat* GetStatSink() override { return &m_stat; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return &m_group; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return &m_notify; }
    int SearchDeviceVersion(IOLCBNAction* request) override;
    int DownloadDeviceSoftware(IOLCBNAction* request) override;

    // Calls sent and not yet completed.
    int GetOpenCallCount() const;

private:
    static tagOLCBNSinkMgr_t CopyTable(const tagOLCBNSinkMgr_t* table);

    const tagOLCBNSinkMgr_t m_table;
    COLNetSinkWrapperUser m_user;
    COLNetSinkWrapperSample m_sample;
    COLNetSinkWrapperMB m_mb;
    COLNetSinkWrapperDiag m_diag;
    COLNetSinkWrapperWarn m_warn;
    COLNetSinkWrapperStat m_stat;
    COLNetSinkWrapperGroup m_group;
    COLNetSinkWrapperNotify m_notify;
};
