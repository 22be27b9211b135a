/*
 * Binds the shared session-search template to maintenance sessions: a struct of static functions
 * names the record type, the request to send and the account storage calls, and the worker class
 * adds nothing but the inherited constructors.
 */
#pragma once
// Searches a vehicle's past maintenance appointments at its provider; the last result
// ended with sessions stays in the account's storage.
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/TOLWorkerUserGroupSessionSearch.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/net/COLCBNActionGroupQueryMaintainSessions.h"

struct tagOLGroupMaintainSessionKind_t {
    using Record = tagOLCBNSPMaintainSession_t;
    using Action = COLCBNActionGroupQueryMaintainSessions;
    static void CopyOut(const Record* src, Record* dst) { OLCopySPMaintainSessionFromCBN(src, dst); }
    // sp, b, e, t and n are all plain ints passed on by position, so a swapped pair would still
    // compile.
    static void Store(IOLCBSMgrSinkUser* u, int sp, const _taguuid_t* v, int b, int e, int t, int n, const Record* r)
    {
        u->SetMaintainSearchRet(sp, v, b, e, t, n, r);
    }
    static int Count(IOLCBSMgrSinkUser* u) { return u->GetMaintainSearchCnt(); }
    static const Record* At(IOLCBSMgrSinkUser* u, int i) { return u->GetMaintainSearchAt(i); }
    // Gives 0 unless storage reports exactly 1 for a held result, so the stored time is not read
    // without one.
    static int Time(IOLCBSMgrSinkUser* u) { return u->HasMaintainSearchRet() == 1 ? u->GetMaintainSearchTime() : 0; }
    static const _taguuid_t* Vehicle(IOLCBSMgrSinkUser* u) { return u->GetMaintainSearchVehicle(); }
    static int Begin(IOLCBSMgrSinkUser* u) { return u->GetMaintainSearchBeginTime(); }
    static int End(IOLCBSMgrSinkUser* u) { return u->GetMaintainSearchEndTime(); }
};

class COLWorkerUserGroupMaintainSearch final : public TOLWorkerUserGroupSessionSearch<tagOLGroupMaintainSessionKind_t> {
public:
    using TOLWorkerUserGroupSessionSearch::TOLWorkerUserGroupSessionSearch;
};
