/*
 * Converts a skin's index record into the facade's entry, replacing whatever the entry held.
 */
#include "client/facade/DOZERUZSkinIdxInfo.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZSkinIdxInfo::clear() { *this = DOZERUZSkinIdxInfo(); }

void DOZERUZSkinIdxInfoFromRecord(const tagOLVISkinIdxInfo_t& record, DOZERUZSkinIdxInfo& info) {
  info.clear();
  info.uuid = DEZUVUuidFromRecord(record.uuid);
  info.title = DEZUVTextFromRecord(record.title);
  info.desc = DEZUVTextFromRecord(record.desc);
  info.vehicleType = record.vehicleType;
  info.samplePicFilePath = DEZUVPathFromRecord(record.samplePicFilePath);
  info.version = record.version;
  // Copied without a test for a parent: an all-zero id stays all zero and means the skin was not
  // copied from another.
  info.parentUuid = DEZUVUuidFromRecord(record.parentUuid);
  info.parentVersion = record.parentVersion;
}
