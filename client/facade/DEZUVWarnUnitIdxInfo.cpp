/*
 * Turns the logic's index record of a warning unit into the entry the screens show, resetting the
 * entry first so that nothing of an earlier unit stays.
 */
#include "client/facade/DEZUVWarnUnitIdxInfo.h"

#include "client/facade/DEZUVConvert.h"

// Takes the defaults from the class, so a new field needs only its initialiser there.
void DEZUVWarnUnitIdxInfo::clear() { *this = DEZUVWarnUnitIdxInfo(); }

void DEZUVWarnUnitIdxInfoFromRecord(const tagOLWarnUnitIdxInfo_t& record, DEZUVWarnUnitIdxInfo& info) {
  info.clear();
  info.uuid = DEZUVUuidFromRecord(record.uuid);
  info.title = DEZUVTextFromRecord(record.title);
  info.desc = DEZUVTextFromRecord(record.desc);
  info.vehicleType = record.vehicleType;
  info.version = record.version;
  info.parentUuid = DEZUVUuidFromRecord(record.parentUuid);
  info.parentVersion = record.parentVersion;
  info.attr = record.attr;
}
