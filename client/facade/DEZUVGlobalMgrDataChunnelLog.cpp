// The global manager's data-channel log: the files into which the online
// logic writes the raw traffic of the adapter link, listed for support mail.
// With no logic made yet every call answers as a refusal.
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLDataChunnelLogRecord.h"
#include "online/core/api/OLCtrlApi.h"

namespace {

constexpr size_t kPathBytes = 512;

bool LogicMade() { return OLPeekCtrl() != nullptr; }

template <class Get>
DEZUVText PathOf(Get&& get) {
  if (!LogicMade()) return std::nullopt;
  char path[kPathBytes] = {};
  if (get(path) != 0) return std::nullopt;
  // The logic writes at most the field; never read past it.
  path[kPathBytes - 1] = 0;
  return DEZUVPathFromRecord(path);
}

}  // namespace

bool DEZUVGlobalMgr::dataChunnelLogEnable(bool enable) {
  if (!LogicMade()) return false;
  OLDataChunnelLogEnable(DEZUVFlagToRecord(enable));
  // The logic answers nothing: what it took is the state it reports.
  return (OLDataChunnelLogIsEnabled() != 0) == enable;
}

bool DEZUVGlobalMgr::dataChunnelLogIsEnabled() { return LogicMade() && OLDataChunnelLogIsEnabled() != 0; }

bool DEZUVGlobalMgr::dataChunnelLogBeginIter() { return LogicMade() && OLDataChunnelLogBeginIter() == 0; }

bool DEZUVGlobalMgr::dataChunnelLogEndIter() { return LogicMade() && OLDataChunnelLogEndIter() == 0; }

int DEZUVGlobalMgr::dataChunnelLogGetRecordCount() { return LogicMade() ? OLDataChunnelLogGetRecordCount() : 0; }

bool DEZUVGlobalMgr::dataChunnelLogGetRecord(DEZUVDataChunnelLogRecord* record, int byIdx) {
  if (record == nullptr || !LogicMade()) return false;
  tagOLDataChunnelLogRecord_t r;
  DEZUVZeroRecord(&r);
  if (OLDataChunnelLogGetRecordByIdx(byIdx, &r) != 0) return false;
  DEZUVDataChunnelLogRecordFromRecord(r, *record);
  return true;
}

DEZUVText DEZUVGlobalMgr::dataChunnelLogGetRecordFilePathByIdx(int idx) {
  return PathOf([&](char* path) { return OLDataChunnelLogGetRecordFilePathByIdx(idx, path); });
}

DEZUVText DEZUVGlobalMgr::dataChunnelLogGetRecordFilePathByRecord(const DEZUVDataChunnelLogRecord* record) {
  tagOLDataChunnelLogRecord_t r;
  DEZUVDataChunnelLogRecordToRecord(record, r);
  return PathOf([&](char* path) { return OLDataChunnelLogGetRecordFilePathByRecord(&r, path); });
}

bool DEZUVGlobalMgr::dataChunnelLogDelRecordByIdx(int idx) {
  return LogicMade() && OLDataChunnelLogDelRecordByIdx(idx) == 0;
}

bool DEZUVGlobalMgr::dataChunnelLogDelRecord(const DEZUVDataChunnelLogRecord* record) {
  if (!LogicMade()) return false;
  tagOLDataChunnelLogRecord_t r;
  DEZUVDataChunnelLogRecordToRecord(record, r);
  return OLDataChunnelLogDelRecord(&r) == 0;
}

bool DEZUVGlobalMgr::dataChunnelLogDelAllRecord() { return LogicMade() && OLDataChunnelLogDelAllRecord() == 0; }
