/*
 * Converts a unit's index record into the facade's entry; the unit family reaches this conversion
 * through its traits' FromRecord.
 */
#include "client/facade/DOZERUZUnitIdxInfo.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZUnitIdxInfo::clear() { *this = DOZERUZUnitIdxInfo(); }

void DOZERUZUnitIdxInfoFromRecord(const tagOLVIUnitIdxInfo_t& record, DOZERUZUnitIdxInfo& info) {
  info.clear();
  // The record's id, parentId and samplePicPath become uuid, parentUuid and samplePicFilePath, so
  // a search by one name misses the other side.
  info.uuid = DEZUVUuidFromRecord(record.id);
  info.title = DEZUVTextFromRecord(record.title);
  info.desc = DEZUVTextFromRecord(record.desc);
  info.vehicleType = record.vehicleType;
  info.samplePicFilePath = DEZUVPathFromRecord(record.samplePicPath);
  info.version = record.version;
  info.parentUuid = DEZUVUuidFromRecord(record.parentId);
  info.parentVersion = record.parentVersion;
  info.attr = record.attr;
}
