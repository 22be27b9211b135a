// DOZERUZSkinText.h - the skin block that draws the text meter: its background
// picture, ratios of the meter's drawing size, colours (red in bits 0-7, green
// 8-15, blue 16-23).
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLVISkinRecords.h"

class DOZERUZSkinText {
public:
  DEZUVText bkFilePath;
  float ratioSclaeFrame = 0;
  float ratioTitleFontSize = 0;
  float ratioTitlePosXPos = 0;
  float ratioTitlePosYPos = 0;
  float ratioTitleSpanLineStroke = 0;
  float ratioTitleSpanLineYSpan = 0;
  int32_t clrTitleFont = 0;
  int32_t clrTitleSpanLine = 0;
  int32_t clrValueTitleFont = 0;
  int32_t clrValueFont = 0;

  // Numbers 0, no background.
  void clear();
};

void DOZERUZSkinTextFromRecord(const tagOLVISkinText_t& record, DOZERUZSkinText& skin);
