// The VI manager's skin operations: the account's skins, the vehicles' skin
// lists and the cloud's skins.
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "online/dashboards/OLVISkinApi.h"

using namespace dozeruz_mgr;

// A failed call and an account without skins both come back as 0, so a loop over the indexes
// simply does not run in either case. Callers that must tell the two apart cannot do so from this
// value.
int DOZERUZMgr::getSkinCnt() {
  int n = 0;
  return OLVISkinGetSkinCnt(&n) == 0 ? n : 0;
}

// ReadInto gets two parts: a call with atIdx already bound that fills one raw record, and the
// converter from that record to the caller's object.
bool DOZERUZMgr::getSkinIdxInfo(DOZERUZSkinIdxInfo* info, int atIdx) {
  return ReadInto<tagOLVISkinIdxInfo_t>(
      info, [&](tagOLVISkinIdxInfo_t* r) { return OLVISkinGetSkinIdxInfoAtIdx(atIdx, r); },
      DOZERUZSkinIdxInfoFromRecord);
}

bool DOZERUZMgr::getSkin(const _DEZUVUuid_t& skinId, DOZERUZSkinIdxInfo* idxInfo) {
  // The C call takes the id by address, so the converted id needs a named local that lives until
  // the lambda has run.
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  return ReadInto<tagOLVISkinIdxInfo_t>(
      idxInfo, [&](tagOLVISkinIdxInfo_t* r) { return OLVISkinGetSkinIdxInfo(&id, r); }, DOZERUZSkinIdxInfoFromRecord);
}

// Looks up the same id as the overload above but reads the full info record. The type of the
// second argument alone picks the overload, so a bare nullptr there would be ambiguous.
bool DOZERUZMgr::getSkin(const _DEZUVUuid_t& skinId, DOZERUZSkinInfo* info) {
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  return ReadInto<tagOLVISkinInfo_t>(
      info, [&](tagOLVISkinInfo_t* r) { return OLVISkinGetSkinInfo(&id, r); }, DOZERUZSkinInfoFromRecord);
}

// Existence is tested by reading the whole info and dropping it. False therefore also covers a
// read that failed for another reason.
bool DOZERUZMgr::hasSkin(const _DEZUVUuid_t& skinId) {
  DOZERUZSkinInfo unused;
  return getSkin(skinId, &unused);
}

// Walks the account's index infos and compares parentUuid, not the skin's own id.
bool DOZERUZMgr::isUseParentSkin(const _DEZUVUuid_t& parentId) {
  return ScanList<tagOLVISkinIdxInfo_t>(OLVISkinGetSkinCnt, OLVISkinGetSkinIdxInfoAtIdx,
                                        [&](const tagOLVISkinIdxInfo_t& r) { return SameId(r.parentUuid, parentId); });
}

// Takes no vehicle, unlike the two-id overload further down, which works on the list of one
// vehicle.
bool DOZERUZMgr::removeSkin(const _DEZUVUuid_t& skinId) {
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  return OLVISkinRemoveSkin(&id) == 0;
}

bool DOZERUZMgr::useSkin(const _DEZUVUuid_t& skinId) {
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  return OLVISkinUseSkin(&id) == 0;
}

int DOZERUZMgr::getSkinCntInVehicle(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  int n = 0;
  return OLVIVehicleSkinGetSkinCntInVehicle(&v, &n) == 0 ? n : 0;
}

bool DOZERUZMgr::getSkinIdxInfo(DOZERUZSkinIdxInfo* info, int atSkinIdx, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  return ReadInto<tagOLVISkinIdxInfo_t>(
      info,
      [&](tagOLVISkinIdxInfo_t* r) {
        // The vehicle's list yields only a skin id, so the read takes two steps: position to id,
        // then id to index info.
        _taguuid_t skin{};
        const int got = OLVIVehicleSkinGetSkinIdxInfoInVehicle(&v, atSkinIdx, &skin);
        // A failed first step returns its own code and skips the second, as there is no id to look
        // up.
        return got != 0 ? got : OLVISkinGetSkinIdxInfo(&skin, r);
      },
      DOZERUZSkinIdxInfoFromRecord);
}

bool DOZERUZMgr::hasSkin(const _DEZUVUuid_t& skinId, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  int has = 0;
  // The return code tells whether the question was answered, and has carries the answer. Code 0
  // with has 0 gives false, code 0 with has 1 gives true, and any other code gives false.
  return OLVIVehicleSkinHasSkinInVehicle(&v, &id, &has) == 0 && has != 0;
}

bool DOZERUZMgr::insertSkin(const _DEZUVUuid_t& skinId, const _DEZUVUuid_t& toVehicle, int atPos) {
  const _taguuid_t v = DEZUVUuidToRecord(toVehicle);
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  // The C call wants the vehicle first and the skin second, the reverse of this method's
  // parameters. Both pointers have the same type, so a swap would still compile.
  return OLVIVehicleSkinInsertSkinToVehicle(&v, &id, atPos) == 0;
}

bool DOZERUZMgr::removeSkin(const _DEZUVUuid_t& skinId, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  return OLVIVehicleSkinRemoveSkinInVehicle(&v, &id) == 0;
}

bool DOZERUZMgr::exchangeSkinAtPos1(int pos1, int pos2, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  // The positions go through unchecked; a refusal by the logic shows up as false.
  return OLVIVehicleSkinExchangeSkinInVehicle(&v, pos1, pos2) == 0;
}

bool DOZERUZMgr::replaceSkinFromOldPos(int oldPos, int newPos, const _DEZUVUuid_t& inVehicle) {
  const _taguuid_t v = DEZUVUuidToRecord(inVehicle);
  return OLVIVehicleSkinReplaceSkinInVehicle(&v, oldPos, newPos) == 0;
}

// A search begun without a delegate could never be ended (an end with no
// delegate answers at once), so the logic's search would stay busy: refused.
bool DOZERUZMgr::beginSearchSkinsBySortKind(int sortKind, int recvCnt, DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  return m_searchSkins.begin(delegate, [&](void* context) {
    // The context supplied by begin travels in the sink and comes back with each callback, while
    // the manager itself is looked up through find.
    tagOLIFSearchSink_t sink{context, &DEZUVSearchFinishedSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onSearchSkinsFinished>,
                             &DEZUVPicUpdateSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onSearchSkinsPicUpdated>};
    return OLVISkinBeginSearchSkins(sortKind, recvCnt, &sink);
  });
}

bool DOZERUZMgr::nextSearchSkins() {
  // No sort kind, count or delegate is passed again here.
  return m_searchSkins.next([] { return OLVISkinNextSearchSkins(); });
}

bool DOZERUZMgr::endSearchSkins() {
  return m_searchSkins.end([] { return OLVISkinEndSearchSkins(); });
}

// Judged by the time of the last search, so the number of skins found plays no part.
bool DOZERUZMgr::hasSearchSkinsRet() { return getSearchSkinsLastTime().has_value(); }

int DOZERUZMgr::getSearchSkinsCnt() {
  int n = 0;
  return OLVISkinGetSearchSkinsCnt(&n) == 0 ? n : 0;
}

bool DOZERUZMgr::getSearchSkinIdxInfo(DOZERUZSkinIdxInfo* info, int atIdx) {
  // atIdx counts within the search results, not within the account's skins.
  return ReadInto<tagOLVISkinIdxInfo_t>(
      info, [&](tagOLVISkinIdxInfo_t* r) { return OLVISkinGetSearchSkinIdxInfoAtIdx(atIdx, r); },
      DOZERUZSkinIdxInfoFromRecord);
}

DEZUVDate DOZERUZMgr::getSearchSkinsLastTime() { return LastTime(OLVISkinGetSearchSkinsLastTime); }

int DOZERUZMgr::getSearchSkinsLastSortKind() {
  // The return code is not looked at, so 1 is what the caller gets when the call leaves kind
  // untouched.
  int kind = 1;
  OLVISkinGetSearchSkinsLastSortKind(&kind);
  return kind;
}

bool DOZERUZMgr::beginDownloadSkin(const _DEZUVUuid_t& skinId, DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  const _taguuid_t id = DEZUVUuidToRecord(skinId);
  return m_downloadSkin.begin(delegate, [&](void* context) {
    // The last field is null because a download registers no picture callback, only the finished
    // one.
    tagOLIFSearchSink_t sink{
        context, &DEZUVSearchFinishedSink<DOZERUZMgr, &DOZERUZMgr::find, &DOZERUZMgr::onDownloadSkinFinished>, nullptr};
    return OLVISkinBeginDownloadSkin(&id, &sink);
  });
}

bool DOZERUZMgr::endDownloadSkin() {
  return m_downloadSkin.end([] { return OLVISkinEndDownloadSkin(); });
}
