/*
 * Converts a vehicle's maintenance plan to and from its record. Distances and the time interval
 * are copied unscaled; the date and the reminder flag go through the shared converters.
 */
#include "client/facade/DEZUVVehicleMaintainInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVVehicleMaintainInfo::clear() { *this = DEZUVVehicleMaintainInfo(); }

void DEZUVVehicleMaintainInfoToRecord(const DEZUVVehicleMaintainInfo* info, tagOLVehicleMaintainInfo_t& record) {
  DEZUVZeroRecord(&record);
  if (info == nullptr) return;
  record.lastDate = DEZUVDateToRecord64(info->lastDate);
  record.lastDist = info->lastDist;
  record.distSpan = info->distSpan;
  record.timeSpan = info->timeSpan;
  record.isAwoked = DEZUVFlagToRecord(info->isAwoked);
}

void DEZUVVehicleMaintainInfoFromRecord(const tagOLVehicleMaintainInfo_t& record, DEZUVVehicleMaintainInfo& info) {
  info.clear();
  // Uses the same converter as the purchase date, so a stored 0 reads as 1970-01-01 and not as
  // nil.
  info.lastDate = DEZUVDateFromRecord(record.lastDate);
  info.lastDist = record.lastDist;
  info.distSpan = record.distSpan;
  info.timeSpan = record.timeSpan;
  info.isAwoked = DEZUVFlagFromRecord(record.isAwoked);
}
