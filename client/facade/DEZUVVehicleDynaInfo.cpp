/*
 * Copies a vehicle's running totals and last position to and from the record. Times and distances
 * keep their units, and only the position needs a converter. Both directions reset the target
 * first, so a null source leaves a zero record.
 */
#include "client/facade/DEZUVVehicleDynaInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVVehicleDynaInfo::clear() { *this = DEZUVVehicleDynaInfo(); }

void DEZUVVehicleDynaInfoToRecord(const DEZUVVehicleDynaInfo* info, tagOLVehicleDynaInfo_t& record) {
  DEZUVZeroRecord(&record);
  if (info == nullptr) return;
  record.driveTime = info->driveTime;
  record.driveDist = info->driveDist;
  record.totalDist = info->totalDist;
  record.lastPos = DEZUVShapePointToRecord(info->lastPos);
}

void DEZUVVehicleDynaInfoFromRecord(const tagOLVehicleDynaInfo_t& record, DEZUVVehicleDynaInfo& info) {
  info.clear();
  info.driveTime = record.driveTime;
  info.driveDist = record.driveDist;
  info.totalDist = record.totalDist;
  info.lastPos = DEZUVShapePointFromRecord(record.lastPos);
}
