// DOZERUZMeterPointer.h - the needle of the circle and half-circle gauges:
// kind 0 drawn (selfRenderValue), 1 picture (picRenderValue); any other kind
// fills neither.
#pragma once

#include <memory>

#include "client/facade/DOZERUZMeterPicRenderPointer.h"
#include "client/facade/DOZERUZMeterSelfRenderPointer.h"

class DOZERUZMeterPointer {
public:
  int kind = 0;
  std::shared_ptr<DOZERUZMeterSelfRenderPointer> selfRenderValue;
  std::shared_ptr<DOZERUZMeterPicRenderPointer> picRenderValue;

  // Kind 0, both needles dropped.
  void clear();
};

void DOZERUZMeterPointerFromRecord(const tagOLVIMeterPointer_t& record, DOZERUZMeterPointer& pointer);
