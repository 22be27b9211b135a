// DOZERUZSKinDyna.h - the skin block that draws the moving graph: its
// background picture, ratios of the meter's drawing size, colours (red in bits
// 0-7, green 8-15, blue 16-23).
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLVISkinRecords.h"

class DOZERUZSKinDyna {
public:
  DEZUVText bkFilePath;
  float ratioSclaeFrame = 0;
  float ratioMinYScalePos = 0;
  float ratioMaxYScalePos = 0;
  float ratioXAxisMaxX = 0;
  float ratioScaleYLength = 0;
  float ratioScaleXLength = 0;
  float ratioScaleYFontSize = 0;
  float ratioScaleXFontSize = 0;
  float ratioTableDescFontSize = 0;
  float ratioStrokeMainAxis = 0;
  float ratioStrokeDynaValue = 0;
  int32_t clrMainAxis = 0;
  int32_t clrAssiAxis = 0;
  int32_t clrScaleY = 0;
  int32_t clrScaleX = 0;
  int32_t clrTitle = 0;
  int32_t clrCurValue = 0;
  int32_t clrMinValue = 0;
  int32_t clrMaxValue = 0;
  int32_t clrAvgValue = 0;

  // Numbers 0, no background.
  void clear();
};

void DOZERUZSKinDynaFromRecord(const tagOLVISkinDyna_t& record, DOZERUZSKinDyna& skin);
