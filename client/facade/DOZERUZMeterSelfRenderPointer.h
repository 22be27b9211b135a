// DOZERUZMeterSelfRenderPointer.h - a needle the screens draw: ratios of the
// meter's drawing size and colours (red in bits 0-7, green 8-15, blue 16-23).
#pragma once

#include <cstdint>

#include "online/dashboards/OLVISkinRecords.h"

class DOZERUZMeterSelfRenderPointer {
public:
  float radiusRatioPointerCircleJD = 0;  // the filled circle at the pivot
  float ratioPointerLineL = 0;
  float ratioPointerLineStroke = 0;
  float ratioPointerLineHeadL = 0;
  int32_t clrPointerCircleJD = 0;
  int32_t clrPointerLine = 0;
  int32_t clrPointerHead = 0;

  void clear();
};

void DOZERUZMeterSelfRenderPointerFromRecord(const tagOLVIMeterSelfRenderPointer_t& record,
                                             DOZERUZMeterSelfRenderPointer& pointer);
