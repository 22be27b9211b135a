// The warning manager's creation and the deliveries of its search and download.
#include "client/facade/DEZUVWarnMgr.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVOutcomeSinks.h"

// The default constructor is defined here, although the class shows nothing beyond the two slots
// to set up.
DEZUVWarnMgr::DEZUVWarnMgr() = default;

std::shared_ptr<DEZUVWarnMgr> DEZUVWarnMgr::find() { return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::warnMgr); }

// Runs on the logic's thread, so it leaves the slot alone and only posts. The weak reference does
// not keep the manager alive, and weak_from_this is empty unless a shared_ptr owns the manager.
void DEZUVWarnMgr::onSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVWarnMgr::procSearchUnitsFinished, ret);
}

// The slot stays open after this call, so later pages of the same search can still be delivered.
void DEZUVWarnMgr::procSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret) { m_searchUnits.deliverFinished(ret); }

void DEZUVWarnMgr::onDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVWarnMgr::procDownloadUnitFinished, ret);
}

void DEZUVWarnMgr::procDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret) {
  m_downloadUnit.deliverFinished(ret);
}
