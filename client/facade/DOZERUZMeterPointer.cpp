/*
 * Turns a needle record into its object. Clearing drops both nested needles before kind picks one,
 * so at most one is set; kind 2 is stored but leaves both null.
 */
#include "client/facade/DOZERUZMeterPointer.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZMeterPointer::clear() { *this = DOZERUZMeterPointer(); }

void DOZERUZMeterPointerFromRecord(const tagOLVIMeterPointer_t& record, DOZERUZMeterPointer& pointer) {
  pointer.clear();
  pointer.kind = record.kind;
  if (record.kind == 1) {
    DOZERUZMeterPicRenderPointerFromRecord(record.picRenderValue, DEZUVNested(pointer.picRenderValue));
  } else if (record.kind == 0) {
    DOZERUZMeterSelfRenderPointerFromRecord(record.selfRenderValue, DEZUVNested(pointer.selfRenderValue));
  }
}
