/*
 * Converts a vehicle's base data to and from its record. Numbers are copied as they are, while
 * dates, texts and the picture path go through the shared converters.
 */
#include "client/facade/DEZUVVehicleBaseInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVVehicleBaseInfo::clear() { *this = DEZUVVehicleBaseInfo(); }

void DEZUVVehicleBaseInfoToRecord(const DEZUVVehicleBaseInfo* info, tagOLVehicleBaseInfo_t& record) {
  DEZUVZeroRecord(&record);
  // Leaving after the zeroing means a null part yields zeros, not the class defaults: gasKind
  // becomes 0 rather than 92.
  if (info == nullptr) return;
  // The id is unsigned here and signed in the record; the opposite cast in
  // DEZUVVehicleBaseInfoFromRecord restores ids above 2147483647.
  record.vehicleType = static_cast<int32_t>(info->vehicleType);
  record.gasKind = info->gasKind;
  record.vehicleED = info->vehicleED;
  record.gasPrice = info->gasPrice;
  record.gearBoxKind = info->gearBoxKind;
  record.buyDate = DEZUVDateToRecord64(info->buyDate);
  DEZUVTextToRecord(info->vehicleID, record.vehicleID);
  DEZUVTextToRecord(info->engineID, record.engineID);
  DEZUVPathToRecord(info->portraitFilePath, record.portraitFilePath);
}

void DEZUVVehicleBaseInfoFromRecord(const tagOLVehicleBaseInfo_t& record, DEZUVVehicleBaseInfo& info) {
  info.clear();
  info.vehicleType = static_cast<uint32_t>(record.vehicleType);
  info.gasKind = record.gasKind;
  info.vehicleED = record.vehicleED;
  info.gasPrice = record.gasPrice;
  info.gearBoxKind = record.gearBoxKind;
  info.buyDate = DEZUVDateFromRecord(record.buyDate);
  info.vehicleID = DEZUVTextFromRecord(record.vehicleID);
  info.engineID = DEZUVTextFromRecord(record.engineID);
  info.portraitFilePath = DEZUVPathFromRecord(record.portraitFilePath);
}
