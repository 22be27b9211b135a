// DOZERUZSkinCir.h - the skin block that draws the circle gauge: its
// background picture, ratios of the meter's drawing size, colours (red in bits
// 0-7, green 8-15, blue 16-23), whole-degree scale angles and the needle.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DOZERUZMeterPointer.h"
#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLVISkinRecords.h"

class DOZERUZSkinCir {
public:
  DEZUVText bkFilePath;
  int32_t minStartScaleAngle = 0;
  int32_t maxEndScaleAngle = 0;
  float ratioSclaeFrame = 0;
  float ratioLScaleLine = 0;
  float ratioSScaleLine = 0;
  float ratioScaleTextAwayEdge = 0;
  float ratioLScaleLineStroke = 0;
  float ratioSScaleLineStroke = 0;
  float ratioScaleTextSize = 0;
  float ratioTitleSize = 0;
  float ratioTitlePosX = 0;
  float ratioTitlePosY = 0;
  float ratioUnitSize = 0;
  float ratioUnitPosX = 0;
  float ratioUnitPosY = 0;
  float ratioCurValueSize = 0;
  float ratioCurValuePosX = 0;
  float ratioCurValuePosY = 0;
  float ratioOtherValueArcW = 0;
  int32_t clrLScaleLine = 0;
  int32_t clrSScaleLine = 0;
  int32_t clrScaleText = 0;
  int32_t clrTitle = 0;
  int32_t clrUnit = 0;
  int32_t clrCurValue = 0;
  int32_t clrMinValueArc = 0;
  int32_t clrMaxValueArc = 0;
  int32_t clrAvgValueArc = 0;
  std::shared_ptr<DOZERUZMeterPointer> pointer;  // nil until a conversion creates it

  // Numbers 0, no background; the needle is cleared in place and kept.
  void clear();
};

void DOZERUZSkinCirFromRecord(const tagOLVISkinCir_t& record, DOZERUZSkinCir& skin);
