/*
 * Fits the shared session-search template to repair sessions through a struct of static functions
 * that pick the request, the record copy and the repair calls of the account's storage; the worker
 * class only inherits the template's constructors.
 */
#pragma once
// Searches a vehicle's past repair appointments at its provider; the last result
// ended with sessions stays in the account's storage.
#include "online/accounts/OLSPGroupRecords.h"
#include "online/accounts/TOLWorkerUserGroupSessionSearch.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/net/COLCBNActionGroupQueryRepairSessions.h"

struct tagOLGroupRepairSessionKind_t {
    using Record = tagOLCBNSPMaintainSession_t;
    using Action = COLCBNActionGroupQueryRepairSessions;
    // Record is the maintenance session type, yet the copy goes through the repair function; with
    // the type shared, the compiler would accept the maintenance one here too.
    static void CopyOut(const Record* src, Record* dst) { OLCopySPRepairSessionFromCBN(src, dst); }
    static void Store(IOLCBSMgrSinkUser* u, int sp, const _taguuid_t* v, int b, int e, int t, int n, const Record* r)
    {
        u->SetRepairSearchRet(sp, v, b, e, t, n, r);
    }
    static int Count(IOLCBSMgrSinkUser* u) { return u->GetRepairSearchCnt(); }
    static const Record* At(IOLCBSMgrSinkUser* u, int i) { return u->GetRepairSearchAt(i); }
    // The stored time counts only while storage reports a held result; otherwise 0.
    static int Time(IOLCBSMgrSinkUser* u) { return u->HasRepairSearchRet() == 1 ? u->GetRepairSearchTime() : 0; }
    static const _taguuid_t* Vehicle(IOLCBSMgrSinkUser* u) { return u->GetRepairSearchVehicle(); }
    static int Begin(IOLCBSMgrSinkUser* u) { return u->GetRepairSearchBeginTime(); }
    static int End(IOLCBSMgrSinkUser* u) { return u->GetRepairSearchEndTime(); }
};

class COLWorkerUserGroupRepairSearch final : public TOLWorkerUserGroupSessionSearch<tagOLGroupRepairSessionKind_t> {
public:
    using TOLWorkerUserGroupSessionSearch::TOLWorkerUserGroupSessionSearch;
};
