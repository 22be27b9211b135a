/*
 * Moves a meter's rectangle between its record and its object, each time starting from a blank
 * target. Reading resets the object and then overwrites all four edges. Writing zeroes the record
 * first, so a null object gives four zeros, not the default quarter.
 */
#include "client/facade/DOZERUZMeterPosInfo.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZMeterPosInfo::clear() { *this = DOZERUZMeterPosInfo(); }

std::shared_ptr<DOZERUZMeterPosInfo> DOZERUZMeterPosInfo::clone() const {
  return std::make_shared<DOZERUZMeterPosInfo>(*this);
}

void DOZERUZMeterPosInfoFromRecord(const tagOLVIMeterPosInfo_t& record, DOZERUZMeterPosInfo& pos) {
  pos.clear();
  pos.leftVertexRatio = record.leftVertexRatio;
  pos.rightVertexRatio = record.rightVertexRatio;
  pos.topVertexRatio = record.topVertexRatio;
  pos.bottomVertexRatio = record.bottomVertexRatio;
}

void DOZERUZMeterPosInfoToRecord(const DOZERUZMeterPosInfo* pos, tagOLVIMeterPosInfo_t& record) {
  DEZUVZeroRecord(&record);
  if (pos == nullptr) return;
  record.leftVertexRatio = pos->leftVertexRatio;
  record.rightVertexRatio = pos->rightVertexRatio;
  record.topVertexRatio = pos->topVertexRatio;
  record.bottomVertexRatio = pos->bottomVertexRatio;
}
