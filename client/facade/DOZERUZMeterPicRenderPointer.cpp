/*
 * Copies the record of a picture needle into its facade object, which is reset first so that a
 * reused one keeps nothing from an earlier fill.
 */
#include "client/facade/DOZERUZMeterPicRenderPointer.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZMeterPicRenderPointer::clear() { *this = DOZERUZMeterPicRenderPointer(); }

void DOZERUZMeterPicRenderPointerFromRecord(const tagOLVIMeterPicRenderPointer_t& record,
                                            DOZERUZMeterPicRenderPointer& pointer) {
  pointer.clear();
  pointer.picFilePath = DEZUVPathFromRecord(record.picFilePath);
  pointer.centerX = record.centerX;
  pointer.centerY = record.centerY;
  pointer.lengthRatio = record.lengthRatio;
  pointer.widthRatio = record.widthRatio;
}
