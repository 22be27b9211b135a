/*
 * Copies the record of a drawn needle into its object, which is reset first. Ratios and colours go
 * over as they are: nothing is scaled, checked for range or reordered, so bad record values show
 * up unchanged.
 */
#include "client/facade/DOZERUZMeterSelfRenderPointer.h"

void DOZERUZMeterSelfRenderPointer::clear() { *this = DOZERUZMeterSelfRenderPointer(); }

void DOZERUZMeterSelfRenderPointerFromRecord(const tagOLVIMeterSelfRenderPointer_t& record,
                                             DOZERUZMeterSelfRenderPointer& pointer) {
  pointer.clear();
  pointer.radiusRatioPointerCircleJD = record.radiusRatioPointerCircleJD;
  pointer.ratioPointerLineL = record.ratioPointerLineL;
  pointer.ratioPointerLineStroke = record.ratioPointerLineStroke;
  pointer.ratioPointerLineHeadL = record.ratioPointerLineHeadL;
  pointer.clrPointerCircleJD = record.clrPointerCircleJD;
  pointer.clrPointerLine = record.clrPointerLine;
  pointer.clrPointerHead = record.clrPointerHead;
}
