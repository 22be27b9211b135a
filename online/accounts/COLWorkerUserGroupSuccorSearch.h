/*
 * Ties the shared session-search template to rescue sessions: the struct of static functions
 * supplies the record type, the request and the matching storage calls, and the worker class takes
 * over the template's constructors unchanged.
 */
#pragma once
// Searches a vehicle's past rescue requests at its provider; the last result
// ended with sessions stays in the account's storage.
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/TOLWorkerUserGroupSessionSearch.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/net/COLCBNActionGroupQuerySuccorSessions.h"

struct tagOLGroupSuccorSessionKind_t {
    using Record = tagOLCBNSPSuccorSession_t;
    using Action = COLCBNActionGroupQuerySuccorSessions;
    // Unlike a plain assignment, the copy goes through the function made for this record type, so
    // the template needs no knowledge of its fields.
    static void CopyOut(const Record* src, Record* dst) { OLCopySPSuccorSessionFromCBN(src, dst); }
    static void Store(IOLCBSMgrSinkUser* u, int sp, const _taguuid_t* v, int b, int e, int t, int n, const Record* r)
    {
        u->SetSuccorSearchRet(sp, v, b, e, t, n, r);
    }
    static int Count(IOLCBSMgrSinkUser* u) { return u->GetSuccorSearchCnt(); }
    static const Record* At(IOLCBSMgrSinkUser* u, int i) { return u->GetSuccorSearchAt(i); }
    // Reads the stored time only when storage reports a held result, and gives 0 otherwise.
    static int Time(IOLCBSMgrSinkUser* u) { return u->HasSuccorSearchRet() == 1 ? u->GetSuccorSearchTime() : 0; }
    static const _taguuid_t* Vehicle(IOLCBSMgrSinkUser* u) { return u->GetSuccorSearchVehicle(); }
    static int Begin(IOLCBSMgrSinkUser* u) { return u->GetSuccorSearchBeginTime(); }
    static int End(IOLCBSMgrSinkUser* u) { return u->GetSuccorSearchEndTime(); }
};

class COLWorkerUserGroupSuccorSearch final : public TOLWorkerUserGroupSessionSearch<tagOLGroupSuccorSessionKind_t> {
public:
    using TOLWorkerUserGroupSessionSearch::TOLWorkerUserGroupSessionSearch;
};
