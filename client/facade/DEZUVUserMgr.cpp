// The user manager's account side: the user's profile, statistics and
// password, the account's vehicles, the current vehicle and its connection,
// and the deliveries of every kind of request.
#include "client/facade/DEZUVUserMgr.h"

#include <cstring>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVUserStatusInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVVehicleMaintainInfo.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserInfoRecords.h"
#include "online/accounts/OLUserVehicleSelApi.h"

namespace {

// Sizes of the UTF-16 buffers handed to the logic, in units and not bytes.
constexpr size_t kPasswordUnits = 32;
constexpr size_t kStatusTextUnits = 32;

// A vehicle record by a getter; the object is filled only on success.
template <class Get>
bool ReadVehicle(DEZUVVehicleInfo* info, Get&& get) {
  // On a null info the getter is not called at all; on a failing getter the caller's object keeps
  // its former contents.
  if (info == nullptr) return false;
  tagOLVehicleInfo_t record;
  DEZUVZeroRecord(&record);
  if (get(&record) != 0) return false;
  DEZUVVehicleInfoFromRecord(record, *info);
  return true;
}

// One part of a vehicle written by its modify function; a null part writes
// a zero-filled record, as its conversion does.
template <class Rec, class Obj, class Conv, class Modify>
bool ModifyPart(const _DEZUVUuid_t& vehicle, const Obj* part, Conv&& toRecord, Modify&& modify) {
  Rec record;
  // Zeroed before the conversion, so that what the conversion leaves alone reaches the logic as
  // zero and not as stack contents.
  DEZUVZeroRecord(&record);
  toRecord(part, record);
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  // 10: the vehicle already held those values. What the caller asked for is
  // what is stored, so it is no failure: an editor saving its vehicle with an
  // unchanged base part must not be told that the save failed.
  const int result = modify(&id, &record);
  return result == 0 || result == 10;
}

}  // namespace

DEZUVUserMgr::DEZUVUserMgr() = default;

// Looks the manager up at the moment of the call. The password sink below takes this function as a
// template argument, so the logic is handed no pointer to the manager.
std::shared_ptr<DEZUVUserMgr> DEZUVUserMgr::find() { return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::userMgr); }

// ----- The user

std::shared_ptr<DEZUVUserSecondaryInfo> DEZUVUserMgr::getSecondaryInfo() {
  tagOLUserSecondaryInfo_t record;
  DEZUVZeroRecord(&record);
  // A failure gives a null pointer, not an empty object, so callers must test the result before
  // using it.
  if (OLUserInfoGetSecondaryInfo(&record) != 0) return nullptr;
  auto info = std::make_shared<DEZUVUserSecondaryInfo>();
  DEZUVUserSecondaryInfoFromRecord(record, *info);
  return info;
}

bool DEZUVUserMgr::setSecondaryInfo(const DEZUVUserSecondaryInfo* info) {
  tagOLUserSecondaryInfo_t record;
  DEZUVZeroRecord(&record);
  DEZUVUserSecondaryInfoToRecord(info, record);
  const int ret = OLUserInfoSetSecondaryInfo(&record);
  // 10: stored, the cloud to follow.
  return ret == 0 || ret == 10;
}

std::shared_ptr<DEZUVUserStatusInfo> DEZUVUserMgr::getStatInfo() {
  tagOLUserStatInfo_t record;
  DEZUVZeroRecord(&record);
  if (OLUserInfoGetStatInfo(&record) != 0) return nullptr;
  auto info = std::make_shared<DEZUVUserStatusInfo>();
  DEZUVUserStatusInfoFromRecord(record, *info);
  return info;
}

// Returns whether the logic took the change, not whether the password was changed. That outcome
// arrives later through onPasswordUpdateFinished and reaches the delegate from
// procPasswordUpdateFinished. After a refusal the reason is in m_passwordRefusal.
bool DEZUVUserMgr::modifyPassword(const std::string& newPW, const std::string& oldPW, IOLIOSDelegate* delegate) {
  char16_t newUnits[kPasswordUnits] = {};
  char16_t oldUnits[kPasswordUnits] = {};
  DEZUVTextToRecord(newPW, newUnits);
  DEZUVTextToRecord(oldPW, oldUnits);
  // The id advances only when the logic takes the change: one it refuses
  // (a change still running, a wrong old password) must not drop the
  // pending change's outcome.
  int refusal = 0;
  const bool ok = m_passwordUpdate.commit(delegate, [&](void* context) {
    // The context supplied by commit travels in the sink.
    const tagOLIFUserModifyPWSink_t sink{
        context, &DEZUVFinishedSink<DEZUVUserMgr, &DEZUVUserMgr::find, &DEZUVUserMgr::onPasswordUpdateFinished>};
    refusal = OLUserInfoModifyPassword(newUnits, oldUnits, &sink);
    return refusal;
  });
  // Keeps the logic's own code, which the bool result cannot carry; an accepted change resets it
  // to 0.
  m_passwordRefusal = ok ? 0 : refusal;
  // The buffers held the passwords in the clear.
  volatile char16_t* wipe[2] = {newUnits, oldUnits};
  for (volatile char16_t* units : wipe) {
    for (size_t i = 0; i < kPasswordUnits; ++i) units[i] = 0;
  }
  return ok;
}

// Covers the four requests that end in an IOLIOSDelegate: the password change and the commits of
// the three session kinds. The searches report to another delegate type and are not touched here.
void DEZUVUserMgr::withdrawDelegate(const IOLIOSDelegate* delegate) {
  m_passwordUpdate.withdraw(delegate);
  m_maintain.withdrawCommitDelegate(delegate);
  m_repair.withdrawCommitDelegate(delegate);
  m_succor.withdrawCommitDelegate(delegate);
}

// ----- The account's vehicles

int DEZUVUserMgr::getVehicleCount() {
  int n = 0;
  // A failing count reads as 0, so the loop in getVehicleIdx then does not run.
  return OLUserInfoGetVehicleCount(&n) == 0 ? n : 0;
}

bool DEZUVUserMgr::getVehicle(DEZUVVehicleInfo* info, int atIdx) {
  return ReadVehicle(info, [&](tagOLVehicleInfo_t* r) { return OLUserInfoGetVehicleAtIdx(atIdx, r); });
}

bool DEZUVUserMgr::getVehicle(DEZUVVehicleInfo* info, const _DEZUVUuid_t& byId) {
  const _taguuid_t id = DEZUVUuidToRecord(byId);
  return ReadVehicle(info, [&](tagOLVehicleInfo_t* r) { return OLUserInfoGetVehicleById(&id, r); });
}

// Searches the account's list by id and returns the count, not -1, when the vehicle is not there:
// with three vehicles the valid results are 0 to 2 and an unknown id gives 3. Callers must compare
// the result with the count before using it as an index.
int DEZUVUserMgr::getVehicleIdx(const _DEZUVUuid_t& vehicle) {
  const int count = getVehicleCount();
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  for (int i = 0; i < count; ++i) {
    tagOLVehicleInfo_t record;
    DEZUVZeroRecord(&record);
    // A vehicle that cannot be read is skipped without ending the search, and those after it keep
    // their own index.
    if (OLUserInfoGetVehicleAtIdx(i, &record) != 0) continue;
    if (std::memcmp(&record.id, &id, sizeof(id)) == 0) return i;
  }
  return count;
}

bool DEZUVUserMgr::addVehicle(DEZUVVehicleInfo* info) {
  if (info == nullptr) return false;
  tagOLVehicleInfo_t record;
  DEZUVZeroRecord(&record);
  DEZUVVehicleInfoToRecord(info, record);
  const int ret = OLUserInfoAddVehicle(&record);
  // The id is copied back from the record whatever the result, so the caller sees the id the
  // record holds after the call. Success must be judged by the return value, not by the id.
  info->uuid = DEZUVUuidFromRecord(record.id);
  return ret == 0;
}

bool DEZUVUserMgr::delVehicle(const _DEZUVUuid_t& vehicle) {
  // Read before the deletion, because afterwards the former selection can no longer be asked for.
  const _DEZUVUuid_t before = getCurSelVehicle();
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  const bool deleted = OLUserInfoDelVehicle(&id) == 0;
  // Deleting the selected vehicle moves the selection on (the logic's
  // deletion does): the listeners hear of it like of any other change.
  if (!(getCurSelVehicle() == before)) {
    if (std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance()) global->notifyVehicleSelChanged();
  }
  return deleted;
}

// The four overloads differ only in the record type, the conversion and the modify function they
// pass to ModifyPart. Each writes one part of the vehicle, so an editor that changed several parts
// has to make several calls and check each result.
bool DEZUVUserMgr::modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleBaseInfo* baseInfo) {
  return ModifyPart<tagOLVehicleBaseInfo_t>(vehicle, baseInfo, DEZUVVehicleBaseInfoToRecord,
                                            OLUserInfoModifyVehicleBaseInfo);
}

bool DEZUVUserMgr::modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleDynaInfo* dynaInfo) {
  return ModifyPart<tagOLVehicleDynaInfo_t>(vehicle, dynaInfo, DEZUVVehicleDynaInfoToRecord,
                                            OLUserInfoModifyVehicleDynaInfo);
}

bool DEZUVUserMgr::modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleMaintainInfo* maintainInfo) {
  return ModifyPart<tagOLVehicleMaintainInfo_t>(vehicle, maintainInfo, DEZUVVehicleMaintainInfoToRecord,
                                                OLUserInfoModifyVehicleMaintainInfo);
}

bool DEZUVUserMgr::modifyVehicle(const _DEZUVUuid_t& vehicle, const DEZUVVehicleDeviceInfo* deviceInfo) {
  return ModifyPart<tagOLVehicleDeviceInfo_t>(vehicle, deviceInfo, DEZUVVehicleDeviceInfoToRecord,
                                              OLUserInfoModifyVehicleDeviceInfo);
}

// ----- The current vehicle and its connection

bool DEZUVUserMgr::selCurVehicle(const _DEZUVUuid_t& vehicle) {
  // Has to be read before the selection call, which replaces it.
  const _DEZUVUuid_t before = getCurSelVehicle();
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  if (OLUserVehicleSelSelCurVehicle(&id) != 0) return false;
  // Selecting the current vehicle again succeeds without a notice, so listeners do not reload for
  // nothing. The notice follows the change, so a listener that asks for the current vehicle gets
  // the new one.
  if (!(before == vehicle)) {
    if (std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance()) global->notifyVehicleSelChanged();
  }
  return true;
}

_DEZUVUuid_t DEZUVUserMgr::getCurSelVehicle() {
  _taguuid_t id{};
  // A failure reads as the zero id, the facade's "none", so callers can compare ids without
  // handling an error of their own.
  if (OLUserVehicleSelGetCurSelVehicle(&id) != 0) return _DEZUVUuid_t{};
  return DEZUVUuidFromRecord(id);
}

bool DEZUVUserMgr::isCurVehicle(const _DEZUVUuid_t& vehicle) { return getCurSelVehicle() == vehicle; }

bool DEZUVUserMgr::connectVehicle() { return OLUserVehicleSelConnectVehicle() == 0; }

bool DEZUVUserMgr::disconnectVehicle() {
  // A refused disconnect returns before the idle status is set, so the shown status stays as it
  // was.
  if (OLUserVehicleSelDisconnectVehicle() != 0) return false;
  // The logic raises no status event for a disconnect it was asked for.
  if (std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::peekInstance()) global->setVehicleIdle();
  return true;
}

bool DEZUVUserMgr::isConnectVehicle() {
  int connected = 0;
  // Two things must hold: the query itself succeeded, and the flag it filled is set. A failed
  // query therefore counts as not connected.
  return OLUserVehicleSelIsConnectVehicle(&connected) == 0 && connected != 0;
}

bool DEZUVUserMgr::isConnectVehicle(const _DEZUVUuid_t& vehicle) {
  // The connection is that of the current vehicle, so for any other id the answer is false without
  // asking for the connection.
  return isCurVehicle(vehicle) && isConnectVehicle();
}

void DEZUVUserMgr::getVehicleConnectStatus(DEZUVConnectStatusContent* content, const _DEZUVUuid_t& byVehicle) {
  if (content == nullptr) return;
  const _taguuid_t id = DEZUVUuidToRecord(byVehicle);
  int status = 0;
  char16_t text[kStatusTextUnits] = {};
  // On failure the content is left as the caller passed it, and there is no return value to tell.
  // A caller that reuses an object must preset it if old values would mislead.
  if (OLUserVehicleSelGetVehicleConnectStatus(&id, &status, text) != 0) return;
  content->status = status;
  content->statusContent = DEZUVTextFromRecord(text);
}

int DEZUVUserMgr::getVehicleConnectStatus(const _DEZUVUuid_t& vehicle) {
  const _taguuid_t id = DEZUVUuidToRecord(vehicle);
  int status = 0;
  char16_t text[kStatusTextUnits] = {};
  // The call fills a text as well, so it gets a buffer here that is then dropped. A failed query
  // gives 0, the same as a status of 0.
  return OLUserVehicleSelGetVehicleConnectStatus(&id, &status, text) == 0 ? status : 0;
}

bool DEZUVUserMgr::btDeviceIsOpened() {
  int opened = 0;
  return OLUserVehicleSelBtDeviceIsOpened(&opened) == 0 && opened != 0;
}

// ----- Deliveries

void DEZUVUserMgr::onPasswordUpdateFinished(const _DEZUVDelegateRet_t& ret) {
  // Each delivery has two halves. The on... method receives the outcome and only posts it; the
  // proc... method runs later and passes it to the request object, which holds the delegate. The
  // weak pointer keeps a waiting outcome from prolonging the manager's life.
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procPasswordUpdateFinished, ret);
}
void DEZUVUserMgr::procPasswordUpdateFinished(const _DEZUVDelegateRet_t& ret) { m_passwordUpdate.deliverOneShot(ret); }

void DEZUVUserMgr::onSearchSPBulletinsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procSearchSPBulletinsFinished, ret);
}
void DEZUVUserMgr::procSearchSPBulletinsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  // Finished steps and picture notices of the bulletin search share one request object but enter
  // it by different calls, so a picture notice is not taken for the end of a step.
  m_searchSPBulletins.deliverFinished(ret);
}
void DEZUVUserMgr::onSearchSPBulletinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procSearchSPBulletinsPicUpdated, ret);
}
void DEZUVUserMgr::procSearchSPBulletinsPicUpdated(const _DEZUVSearchDelegateRet_t& ret) {
  m_searchSPBulletins.deliverPicture(ret);
}

// Maintain, repair and succor sessions each have their own request object, and commits and
// searches are delivered separately. The pairs below must stay matched: posting to the proc...
// method of another kind would still compile, as the signatures are the same, but would hand the
// outcome to the wrong object.
void DEZUVUserMgr::onMaintainSessionCommitFinished(const _DEZUVDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procMaintainSessionCommitFinished, ret);
}
void DEZUVUserMgr::procMaintainSessionCommitFinished(const _DEZUVDelegateRet_t& ret) { m_maintain.deliverCommit(ret); }
void DEZUVUserMgr::onRepairSessionCommitFinished(const _DEZUVDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procRepairSessionCommitFinished, ret);
}
void DEZUVUserMgr::procRepairSessionCommitFinished(const _DEZUVDelegateRet_t& ret) { m_repair.deliverCommit(ret); }
void DEZUVUserMgr::onSuccorSessionCommitFinished(const _DEZUVDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procSuccorSessionCommitFinished, ret);
}
void DEZUVUserMgr::procSuccorSessionCommitFinished(const _DEZUVDelegateRet_t& ret) { m_succor.deliverCommit(ret); }

void DEZUVUserMgr::onSearchSPMaintainSessionsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procSearchSPMaintainSessionsFinished, ret);
}
void DEZUVUserMgr::procSearchSPMaintainSessionsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  // Search outcomes enter the same session object as the commits, through deliverSearch and with
  // the search record type, so a commit and a search of one kind are told apart by the call used.
  m_maintain.deliverSearch(ret);
}
void DEZUVUserMgr::onSearchSPRepairSessionsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procSearchSPRepairSessionsFinished, ret);
}
void DEZUVUserMgr::procSearchSPRepairSessionsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  m_repair.deliverSearch(ret);
}
void DEZUVUserMgr::onSearchSPSuccorSessionsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVUserMgr::procSearchSPSuccorSessionsFinished, ret);
}
void DEZUVUserMgr::procSearchSPSuccorSessionsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  m_succor.deliverSearch(ret);
}
