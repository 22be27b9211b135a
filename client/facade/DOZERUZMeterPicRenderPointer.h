// DOZERUZMeterPicRenderPointer.h - a needle drawn from a picture.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLVISkinRecords.h"

class DOZERUZMeterPicRenderPointer {
public:
  DEZUVText picFilePath;
  int32_t centerX = 0;  // the pivot inside the picture
  int32_t centerY = 0;
  float lengthRatio = 0;
  float widthRatio = 0;

  void clear();
};

void DOZERUZMeterPicRenderPointerFromRecord(const tagOLVIMeterPicRenderPointer_t& record,
                                            DOZERUZMeterPicRenderPointer& pointer);
