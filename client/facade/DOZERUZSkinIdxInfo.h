// DOZERUZSkinIdxInfo.h - the index entry of a skin (local lists, vehicles'
// lists and cloud search results).
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLVISkinRecords.h"

class DOZERUZSkinIdxInfo {
public:
  _DEZUVUuid_t uuid{};
  DEZUVText title;
  DEZUVText desc;
  uint32_t vehicleType = 0;  // the vehicle type the skin was made for
  DEZUVText samplePicFilePath;
  uint32_t version = 0;
  _DEZUVUuid_t parentUuid{};  // the skin it was copied from; all zero for none
  uint32_t parentVersion = 0;

  void clear();
};

void DOZERUZSkinIdxInfoFromRecord(const tagOLVISkinIdxInfo_t& record, DOZERUZSkinIdxInfo& info);
