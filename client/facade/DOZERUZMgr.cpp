// The VI manager's creation and the deliveries of its searches and downloads.
#include "client/facade/DOZERUZMgr.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVOutcomeSinks.h"

DOZERUZMgr::DOZERUZMgr() = default;

// The logic's callbacks hold no manager of their own, so they look it up here on each call and
// must test the answer for null.
std::shared_ptr<DOZERUZMgr> DOZERUZMgr::find() { return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::viMgr); }

// No slot is read on this thread. The post gets a weak reference, so a waiting outcome does not
// itself keep the manager alive.
void DOZERUZMgr::onSearchSkinsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procSearchSkinsFinished, ret);
}

// The id is compared here and not before posting, because the search may end while the outcome
// waits.
void DOZERUZMgr::procSearchSkinsFinished(const _DEZUVSearchDelegateRet_t& ret) { m_searchSkins.deliverFinished(ret); }

void DOZERUZMgr::onSearchSkinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procSearchSkinsPicUpdated, ret);
}

// Pages and pictures share one slot and one id, so ending the search silences both.
void DOZERUZMgr::procSearchSkinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret) { m_searchSkins.deliverPicture(ret); }

void DOZERUZMgr::onDownloadSkinFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procDownloadSkinFinished, ret);
}

// Downloads have a slot apart from the search's, so ending either leaves the other's id alone.
void DOZERUZMgr::procDownloadSkinFinished(const _DEZUVSearchDelegateRet_t& ret) { m_downloadSkin.deliverFinished(ret); }

void DOZERUZMgr::onSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procSearchUnitsFinished, ret);
}

void DOZERUZMgr::procSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret) { m_searchUnits.deliverFinished(ret); }

void DOZERUZMgr::onSearchUnitsPicUpdated(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procSearchUnitsPicUpdated, ret);
}

void DOZERUZMgr::procSearchUnitsPicUpdated(const _DEZUVSearchDelegateRet_t& ret) { m_searchUnits.deliverPicture(ret); }

void DOZERUZMgr::onDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procDownloadUnitFinished, ret);
}

// The slot stays taken after this until endDownloadUnit.
void DOZERUZMgr::procDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret) { m_downloadUnit.deliverFinished(ret); }
