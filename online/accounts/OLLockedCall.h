#pragma once
// The one locked facade call every facade of the account, meter-board,
// diagnosis, warning, fuel and drive-record side goes through: it holds the
// interface mutex for the whole call, keeps out while the controller reloads
// its managers, and never calls through a manager that is not there.
//
//   return OLLockedCall([](COLMgrCtrl* c) { return OLSubOf(c->GetMgrUser()); },
//                       [&](IOLIFUserInfoMgr* m) { return m->GetVehicleCnt(); });
#include <type_traits>

#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"

// Answer of a locked call that did not reach its manager: the gate is not
// open, there is no interface mutex, no controller or no manager. Operations
// whose result is a yes/no flag pass 0 instead.
enum { OL_LOCKED_CLOSED = -7 };

// getMgr(COLMgrCtrl*) -> interface pointer (null when absent);
// call(interface*) -> int. Answers closedAnswer without calling anything when
// the call may not pass.
template <class TGet, class TCall>
int OLLockedCall(TGet&& getMgr, TCall&& call, int closedAnswer = OL_LOCKED_CLOSED)
{
    COLIFWrapper::COLIFCaller caller;
    if (!caller.MayPass()) {
        return closedAnswer;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    if (ctrl == nullptr) {
        return closedAnswer;
    }
    auto* mgr = getMgr(ctrl);
    if (mgr == nullptr) {
        return closedAnswer;
    }
    return call(mgr);
}
