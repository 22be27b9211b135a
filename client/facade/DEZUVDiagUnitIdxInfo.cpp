/*
 * Resets a unit's index entry and refills it from the flat record, converting ids and texts with
 * the shared helpers and casting type and version numbers to unsigned; attr passes through without
 * a range check.
 */
#include "client/facade/DEZUVDiagUnitIdxInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagUnitIdxInfo::clear() { *this = DEZUVDiagUnitIdxInfo(); }

void DEZUVDiagUnitIdxInfoFromRecord(const tagOLDiagUnitIdxInfo_t& record, DEZUVDiagUnitIdxInfo& info) {
  info.clear();
  info.uuid = DEZUVUuidFromRecord(record.uuid);
  info.title = DEZUVTextFromRecord(record.title);
  info.desc = DEZUVTextFromRecord(record.desc);
  info.vehicleType = static_cast<uint32_t>(record.vehicleType);
  info.version = static_cast<uint32_t>(record.version);
  info.parentUuid = DEZUVUuidFromRecord(record.parentUuid);
  info.parentVersion = static_cast<uint32_t>(record.parentVersion);
  info.attr = record.attr;
}
