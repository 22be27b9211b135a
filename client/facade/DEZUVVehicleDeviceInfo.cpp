/*
 * Moves the adapter's two Bluetooth texts between object and record; the kind is written but not
 * kept when reading.
 */
#include "client/facade/DEZUVVehicleDeviceInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVVehicleDeviceInfo::clear() { *this = DEZUVVehicleDeviceInfo(); }

void DEZUVVehicleDeviceInfoToRecord(const DEZUVVehicleDeviceInfo* info, tagOLVehicleDeviceInfo_t& record) {
  DEZUVZeroRecord(&record);
  // Must follow the zeroing, which would wipe it, and precede the null check, so that a null part
  // still gets its kind.
  record.kind = 1;
  if (info == nullptr) return;
  DEZUVTextToRecord(info->btAddr, record.bt.address);
  DEZUVTextToRecord(info->btName, record.bt.name);
}

void DEZUVVehicleDeviceInfoFromRecord(const tagOLVehicleDeviceInfo_t& record, DEZUVVehicleDeviceInfo& info) {
  info.clear();
  info.btAddr = DEZUVTextFromRecord(record.bt.address);
  info.btName = DEZUVTextFromRecord(record.bt.name);
}
