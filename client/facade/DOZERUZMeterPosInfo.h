// DOZERUZMeterPosInfo.h - a meter's rectangle on its board, as fractions of
// the board; a new one covers the top-left quarter.
#pragma once

#include <memory>

#include "online/dashboards/OLVIRecords.h"

class DOZERUZMeterPosInfo {
public:
  float leftVertexRatio = 0;
  float rightVertexRatio = 0.5f;
  float topVertexRatio = 0;
  float bottomVertexRatio = 0.5f;

  void clear();
  std::shared_ptr<DOZERUZMeterPosInfo> clone() const;
};

void DOZERUZMeterPosInfoFromRecord(const tagOLVIMeterPosInfo_t& record, DOZERUZMeterPosInfo& pos);
void DOZERUZMeterPosInfoToRecord(const DOZERUZMeterPosInfo* pos, tagOLVIMeterPosInfo_t& record);
