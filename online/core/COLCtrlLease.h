#pragma once
// The one way a flat function reaches the running controller. A lease holds
// the controller for its own lifetime: the final release (ReleaseOLCtrl,
// from OLGlobalRelease) takes the controller out of reach first, then waits
// until every lease has ended before it deletes it - and the interface
// mutex goes only after that. A lease taken while none runs, or once a
// release has begun, holds none, and the flat function answers at once
// without touching the logic. A lease never creates a controller.
//
//   int OLIsLogined(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->IsLogined(out); }); }
//
// A lease may be taken on any thread, also inside another lease; the
// controller's own thread must not wait for a release while it holds one.
#include <utility>

class COLMgrCtrl;

class COLCtrlLease {
public:
    COLCtrlLease();
    ~COLCtrlLease();
    COLCtrlLease(const COLCtrlLease&) = delete;
    COLCtrlLease& operator=(const COLCtrlLease&) = delete;

    // The controller held; null when none runs.
    COLMgrCtrl* Get() const { return m_pCtrl; }

private:
    COLMgrCtrl* m_pCtrl;
};

// fn(ctrl) with the running controller held for the call, or none (the
// value given) when no controller runs.
template <class R, class F>
R OLWithCtrl(R none, F&& fn)
{
    COLCtrlLease lease;
    return lease.Get() != nullptr ? std::forward<F>(fn)(lease.Get()) : none;
}

// The same for a call without a value.
template <class F>
void OLWithCtrl(F&& fn)
{
    COLCtrlLease lease;
    if (lease.Get() != nullptr) {
        std::forward<F>(fn)(lease.Get());
    }
}

namespace ol_ctrl_lease_detail {
template <class R, class TCall, class TPart>
R Reach(R none, TCall& call, TPart* part)
{
    return part != nullptr ? call(part) : none;
}
template <class R, class TCall, class TPart, class TGet, class... TRest>
R Reach(R none, TCall& call, TPart* part, TGet get, TRest... rest)
{
    return part != nullptr ? Reach(none, call, (part->*get)(), rest...) : none;
}
}  // namespace ol_ctrl_lease_detail

// call(part) with the part of the running controller that the getters reach
// in turn (a facade, or a facade's sub-facade), the controller held for the
// call; none when no controller runs or a getter answers null.
//
//   return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetDiagMgr, &IOLIFDiagMgr::GetDiagUnitMgr);
template <class R, class TCall, class... TGets>
R OLWithCtrlPart(R none, TCall&& call, TGets... gets)
{
    return OLWithCtrl(none, [&](COLMgrCtrl* ctrl) { return ol_ctrl_lease_detail::Reach(none, call, ctrl, gets...); });
}
