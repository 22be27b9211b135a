#include "client/facade/DEZUVDriveRecordMgr.h"

#include <algorithm>

#include "client/facade/DEZUVGlobalMgr.h"

template class TDEZUVTourRecordMgr<DEZUVDriveRecordFlat>;

std::shared_ptr<DEZUVDriveRecordMgr> DEZUVDriveRecordFlat::Find() {
  return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::driveRecordMgr);
}

std::shared_ptr<DEZUVMonitorItem> DEZUVDriveRecordMgr::getMonitorItemById(int itemId) {
  return Read<tagOLMonitorItem_t, DEZUVMonitorItem>(
      [&](tagOLMonitorItem_t* r) { return OLDRGetMonitorItemById(itemId, r); }, DEZUVMonitorItemFromRecord);
}

_DEZUVShapePoint_t DEZUVDriveRecordMgr::getLastValidPosByVehicleId(const _DEZUVUuid_t& vehicleId) {
  const _taguuid_t v = DEZUVUuidToRecord(vehicleId);
  tagPoint_t pos;
  DEZUVZeroRecord(&pos);
  if (OLDRGetLastValidPos(&v, &pos) != 0) return _DEZUVShapePoint_t{0, 0};
  return DEZUVShapePointFromRecord(pos);
}

// The logic writes back how many records it used; that count is not trusted
// beyond the buffer it was offered (a negative one gives none).
DEZUVArray<DEZUVMonitorItemPartitionParam> DEZUVDriveRecordMgr::getEstimatePartionParamsInRelTourByItemId(
    uint32_t itemId, int timeSpan) {
  std::vector<tagOLMonitorItemPartitionParam_t> records(kPartitionsMax);
  for (auto& r : records) DEZUVZeroRecord(&r);
  int count = kPartitionsMax;
  if (OLDRGetEstimatePartionParamsInRelTour(static_cast<int>(itemId), timeSpan, &count, records.data()) != 0) {
    return nullptr;
  }
  const int used = std::clamp(count, 0, kPartitionsMax);
  return DEZUVArrayFromRecords<DEZUVMonitorItemPartitionParam>(
      used, [&](size_t i, DEZUVMonitorItemPartitionParam& p) { DEZUVMonitorItemPartitionParamFromRecord(records[i], p); });
}
