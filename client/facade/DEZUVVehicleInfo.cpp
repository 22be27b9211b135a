/*
 * Assembles a whole vehicle from its id and four parts, leaving the field work to each part's own
 * converter. Parts are shared objects: clearing and reading change them in place, so other holders
 * of a part see the new values.
 */
#include "client/facade/DEZUVVehicleInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVVehicleInfo::clear() {
  // Assigning a fresh object, as the part classes do, would drop the four pointers instead of
  // emptying what they point to.
  if (baseInfo) baseInfo->clear();
  if (maintainInfo) maintainInfo->clear();
  if (dynaInfo) dynaInfo->clear();
  if (deviceInfo) deviceInfo->clear();
  uuid = _DEZUVUuid_t{};
}

void DEZUVVehicleInfoToRecord(const DEZUVVehicleInfo* info, tagOLVehicleInfo_t& record) {
  DEZUVZeroRecord(&record);
  if (info != nullptr) record.id = DEZUVUuidToRecord(info->uuid);
  // There is no early return for a null vehicle, because the device converter must still run to
  // write its kind.
  DEZUVVehicleBaseInfoToRecord(info != nullptr ? info->baseInfo.get() : nullptr, record.base);
  DEZUVVehicleMaintainInfoToRecord(info != nullptr ? info->maintainInfo.get() : nullptr, record.maintain);
  DEZUVVehicleDynaInfoToRecord(info != nullptr ? info->dynaInfo.get() : nullptr, record.dyna);
  DEZUVVehicleDeviceInfoToRecord(info != nullptr ? info->deviceInfo.get() : nullptr, record.device);
}

void DEZUVVehicleInfoFromRecord(const tagOLVehicleInfo_t& record, DEZUVVehicleInfo& info) {
  info.clear();
  info.uuid = DEZUVUuidFromRecord(record.id);
  DEZUVVehicleBaseInfoFromRecord(record.base, DEZUVNested(info.baseInfo));
  DEZUVVehicleDynaInfoFromRecord(record.dyna, DEZUVNested(info.dynaInfo));
  DEZUVVehicleMaintainInfoFromRecord(record.maintain, DEZUVNested(info.maintainInfo));
  DEZUVVehicleDeviceInfoFromRecord(record.device, DEZUVNested(info.deviceInfo));
}
