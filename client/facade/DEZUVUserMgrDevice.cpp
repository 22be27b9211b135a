// The user manager's adapter operations: self check, software version, debug
// mode, and the session over the adapter's own tour files. With no logic
// made yet they answer as a refusal instead of making one.
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDeviceTourRecordIdx.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLDeviceTourRecordIdx.h"
#include "online/core/api/OLCtrlApi.h"

namespace {

// The version call below passes its buffer without a length, so this size, in UTF-16 units, has to
// hold everything the logic writes there.
constexpr size_t kVersionUnits = 32;

bool LogicMade() { return OLPeekCtrl() != nullptr; }

// The Bluetooth payload of the adapter record the object converts into.
tagOLDeviceBT_t AdapterOf(const DEZUVVehicleDeviceInfo* device) {
  // The record is zeroed before the conversion, so a field the conversion does not set reads as 0
  // and not as stack garbage. The payload is returned by value: each caller keeps its own copy and
  // can pass its address to the logic for the length of the call.
  tagOLVehicleDeviceInfo_t record;
  DEZUVZeroRecord(&record);
  DEZUVVehicleDeviceInfoToRecord(device, record);
  return record.bt;
}

// Fills a file index by a getter; the object is cleared whatever the outcome.
template <class Get>
bool ReadFile(DEZUVDeviceTourRecordIdx* file, Get&& get) {
  // The clear comes before the check for the logic, so a caller that reuses one object for several
  // files cannot take the previous file's data for the new answer when a read fails early.
  if (file == nullptr) return false;
  file->clear();
  if (!LogicMade()) return false;
  tagOLDeviceTourRecordIdx_t record;
  DEZUVZeroRecord(&record);
  // The getter fills a local record first. A refusal therefore leaves the object cleared and not
  // half filled.
  if (get(&record) != 0) return false;
  DEZUVDeviceTourRecordIdxFromRecord(record, *file);
  return true;
}

}  // namespace

bool DEZUVUserMgr::deviceSelfCheck(const DEZUVVehicleDeviceInfo* device) {
  if (!LogicMade()) return false;
  const tagOLDeviceBT_t adapter = AdapterOf(device);
  return OLDeviceSelfCheck(&adapter) == 0;
}

DEZUVText DEZUVUserMgr::deviceGetVersion(const DEZUVVehicleDeviceInfo* device) {
  if (!LogicMade()) return std::nullopt;
  const tagOLDeviceBT_t adapter = AdapterOf(device);
  // The buffer starts as all zeros, so a version shorter than 32 units is terminated even if the
  // logic writes just its characters.
  char16_t version[kVersionUnits] = {};
  if (OLDeviceGetVersion(&adapter, version) != 0) return std::nullopt;
  return DEZUVTextFromRecord(version);
}

bool DEZUVUserMgr::device(const DEZUVVehicleDeviceInfo* device, bool enableDebug) {
  if (!LogicMade()) return false;
  const tagOLDeviceBT_t adapter = AdapterOf(device);
  return OLDeviceEnableDebug(&adapter, DEZUVFlagToRecord(enableDebug)) == 0;
}

// ----- The tour-file session

bool DEZUVUserMgr::deviceFileOptBegin(DEZUVDeviceFileOptDelegate* delegate) {
  if (delegate == nullptr || !LogicMade()) return false;
  // The context comes from the slot and travels through the logic back to postFileMsg, which reads
  // the request id out of it. The callbacks are matched to the sink's fields by position, and the
  // step, finished and deled callbacks share one signature, so swapping them would still compile
  // and would report the wrong event.
  return m_deviceFileOpt.begin(delegate, [](void* context) {
    const tagOLIFDeviceFileOptSink_t sink{context,
                                          &DEZUVUserMgr::fileStatRecvedSink,
                                          &DEZUVUserMgr::syncFileStepSink,
                                          &DEZUVUserMgr::syncFileFinishedSink,
                                          &DEZUVUserMgr::vehicleNotConnectedSink,
                                          &DEZUVUserMgr::syncFileDeledSink,
                                          &DEZUVUserMgr::syncFileDelingSink};
    return OLDeviceFileOptBegin(&sink);
  });
}

bool DEZUVUserMgr::deviceFileOptRecvStat() {
  if (!m_deviceFileOpt.isOpen() || !LogicMade()) return false;
  return OLDeviceFileOptRecvStat() == 0;
}

// The count, the two file getters, the status and the finished check ask the logic without looking
// at the slot, unlike the calls that need an open session.
int DEZUVUserMgr::deviceFileOptGetNeedSyncFileCount() {
  int n = 0;
  return LogicMade() && OLDeviceFileOptGetNeedSyncFileCount(&n) == 0 ? n : 0;
}

bool DEZUVUserMgr::deviceFileOptGetNeedSyncFile(DEZUVDeviceTourRecordIdx* file, int atIdx) {
  return ReadFile(file, [&](tagOLDeviceTourRecordIdx_t* r) { return OLDeviceFileOptGetNeedSyncFileAtIdx(atIdx, r); });
}

bool DEZUVUserMgr::deviceFileOptGetNeedSyncFileByID(DEZUVDeviceTourRecordIdx* file, int atID) {
  return ReadFile(file, [&](tagOLDeviceTourRecordIdx_t* r) { return OLDeviceFileOptGetNeedSyncFileAtID(atID, r); });
}

bool DEZUVUserMgr::deviceFileOptGetNeedSyncFileStatus(int* status, int* finishRatio, int atID) {
  if (!LogicMade()) return false;
  // Locals take the values, so a failing call leaves the caller's variables as they were. Either
  // pointer may be null when the caller wants just the other value.
  int s = 0, r = 0;
  if (OLDeviceFileOptGetNeedSyncFileStatus(atID, &s, &r) != 0) return false;
  if (status != nullptr) *status = s;
  if (finishRatio != nullptr) *finishRatio = r;
  return true;
}

bool DEZUVUserMgr::deviceFileOptIsAllNeedSyncFileFinished() {
  int done = 0;
  // A false answer also covers a missing logic or a failed call, so it does not prove that files
  // are still waiting.
  return LogicMade() && OLDeviceFileOptIsAllNeedSyncFileFinished(&done) == 0 && done != 0;
}

bool DEZUVUserMgr::fileSessionCall(int (*fn)(int, const int*),
                                   const std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>& files) {
  if (!m_deviceFileOpt.isOpen() || !LogicMade()) return false;
  // The logic names the files by their record ids, in the array's order.
  std::vector<int> ids;
  ids.reserve(files.size());
  for (const std::shared_ptr<DEZUVDeviceTourRecordIdx>& file : files) {
    tagOLDeviceTourRecordIdx_t record;
    DEZUVDeviceTourRecordIdxToRecord(file.get(), record);
    // Two files with the record ids 7 and 3 become the call fn(2, {7, 3}).
    ids.push_back(record.fileId);
  }
  // An empty list is still passed on, with a count of 0 and a data pointer that may be null. The
  // id array lives until the call returns.
  return fn(static_cast<int>(ids.size()), ids.data()) == 0;
}

bool DEZUVUserMgr::deviceFileOptSyncFiles(const std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>& files) {
  return fileSessionCall(&OLDeviceFileOptSyncFiles, files);
}

bool DEZUVUserMgr::deviceFileOptDelFiles(const std::vector<std::shared_ptr<DEZUVDeviceTourRecordIdx>>& files) {
  return fileSessionCall(&OLDeviceFileOptDelFiles, files);
}

void DEZUVUserMgr::deviceFileOptEnd() {
  if (!m_deviceFileOpt.isOpen()) return;
  // The answer is dropped on purpose: the slot is closed below by an end that reports 0, so
  // neither a failing logic nor a missing one can keep the session open.
  if (LogicMade()) OLDeviceFileOptEnd();
  // The session is over for the screens whatever the logic answered.
  m_deviceFileOpt.end([] { return 0; });
}

// ----- Messages of the session

void DEZUVUserMgr::postFileMsg(void* context, int kind, int a, int b, int c) {
  // This is a static function on the logic's thread, so the manager has to be looked up. The
  // shared pointer keeps it alive while the message is posted, and without a manager the message
  // is dropped.
  std::shared_ptr<DEZUVUserMgr> mgr = find();
  if (!mgr) return;
  _DEZUVDeviceFileOptRet_t ret{};
  // The id comes from the context and not from the slot, which may already belong to a later
  // session.
  ret.requestId = DEZUVMainThread::requestOfContext(context);
  ret.kind = kind;
  ret.a = a;
  ret.b = b;
  ret.c = c;
  mgr->onDeviceFileOptMsg(ret);
}

// The kind numbers must agree with the switch in procDeviceFileOptFileMsg. In each message a
// carries the result, b the file id and c the ratio, with 0 where there is none: file 12 at ratio
// 40 travels as kind 1, a 0, b 12, c 40.
void DEZUVUserMgr::fileStatRecvedSink(void* context, int result) { postFileMsg(context, 0, result, 0, 0); }
void DEZUVUserMgr::syncFileStepSink(void* context, int fileId, int ratio) { postFileMsg(context, 1, 0, fileId, ratio); }
void DEZUVUserMgr::syncFileFinishedSink(void* context, int fileId, int result) {
  postFileMsg(context, 2, result, fileId, 0);
}
void DEZUVUserMgr::vehicleNotConnectedSink(void* context) { postFileMsg(context, 3, 0, 0, 0); }
void DEZUVUserMgr::syncFileDeledSink(void* context, int fileId, int result) {
  postFileMsg(context, 4, result, fileId, 0);
}
void DEZUVUserMgr::syncFileDelingSink(void* context, int fileId) { postFileMsg(context, 5, 0, fileId, 0); }

void DEZUVUserMgr::onDeviceFileOptMsg(const _DEZUVDeviceFileOptRet_t& ret) {
  // A weak pointer is handed over, so a queued message does not keep the manager alive.
  DEZUVMainThread::postTo(weak_from_this(), &DEZUVUserMgr::procDeviceFileOptFileMsg, ret);
}

void DEZUVUserMgr::procDeviceFileOptFileMsg(const _DEZUVDeviceFileOptRet_t& ret) {
  DEZUVDeviceFileOptDelegate* delegate = m_deviceFileOpt.delegate();
  // The check is made at delivery because the session can end, or a new one begin, while a message
  // waits in the queue. A message with id 4 is dropped once the slot has moved on to 5.
  if (delegate == nullptr || !m_deviceFileOpt.isCurrent(ret.requestId)) return;
  switch (ret.kind) {
    case 0: delegate->onFileStatRecved(ret.a); break;
    case 1: delegate->onSyncFile(ret.b, ret.c); break;
    // The delegate takes the file id before the result, the reverse of a and b: result -1 for file
    // 12 arrives as onSyncFileFinished(12, -1).
    case 2: delegate->onSyncFileFinished(ret.b, ret.a); break;
    case 3: delegate->onVehicleNotConnected(); break;
    case 4: delegate->onSyncFileDeled(ret.b, ret.a); break;
    case 5: delegate->onSyncFileDeling(ret.b); break;
    default: break;
  }
}
