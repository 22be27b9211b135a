/*
 * Binds the shared tour-record template to the drive-record functions and adds three lookups of
 * its own, each wrapping one flat call and converting its record.
 */
#include "client/facade/DEZUVDriveRecordMgr.h"

#include "client/facade/DEZUVGlobalMgr.h"

// Pairs with the extern template declaration in the header, which keeps including files from
// instantiating the class implicitly; without this line its members could be missing at link time.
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

DEZUVArray<DEZUVMonitorItemPartitionParam> DEZUVDriveRecordMgr::getEstimatePartionParamsInRelTourByItemId(
    uint32_t itemId, int timeSpan) {
  return readEstimatedPartitions([&](int* count, tagOLMonitorItemPartitionParam_t* records) {
    // The reader calls this before it returns, so capturing the arguments by reference is sound.
    return OLDRGetEstimatePartionParamsInRelTour(static_cast<int>(itemId), timeSpan, count, records);
  });
}
