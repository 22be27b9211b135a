/*
 * Converts the half-circle gauge's skin record, resetting the target before copying into it. The
 * needle is a shared sub-object that survives both the reset and the refill, while the other
 * fields go back to their defaults first. Ratios and colours arrive unchanged.
 */
#include "client/facade/DOZERUZSkinHalfCir.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZSkinHalfCir::clear() {
  // The needle is set aside before the whole-object assignment, which would otherwise drop this
  // skin's hold on it.
  std::shared_ptr<DOZERUZMeterPointer> kept = std::move(pointer);
  *this = DOZERUZSkinHalfCir();
  if (kept) kept->clear();
  // Puts back the same object, so other holders of the needle stay connected to this skin.
  pointer = std::move(kept);
}

void DOZERUZSkinHalfCirFromRecord(const tagOLVISkinHalfCir_t& record, DOZERUZSkinHalfCir& skin) {
  skin.clear();
  skin.bkFilePath = DEZUVPathFromRecord(record.bkFilePath);
  skin.ratioSclaeFrame = record.ratioSclaeFrame;
  skin.ratioLScaleLine = record.ratioLScaleLine;
  skin.ratioSScaleLine = record.ratioSScaleLine;
  skin.ratioScaleTextAwayEdge = record.ratioScaleTextAwayEdge;
  skin.ratioLScaleLineStroke = record.ratioLScaleLineStroke;
  skin.ratioSScaleLineStroke = record.ratioSScaleLineStroke;
  skin.ratioScaleTextSize = record.ratioScaleTextSize;
  skin.ratioTitleSize = record.ratioTitleSize;
  skin.ratioTitlePosX = record.ratioTitlePosX;
  skin.ratioTitlePosY = record.ratioTitlePosY;
  skin.ratioUnitSize = record.ratioUnitSize;
  skin.ratioUnitPosX = record.ratioUnitPosX;
  skin.ratioUnitPosY = record.ratioUnitPosY;
  // The value range is a pair of limits on each axis, copied as given; nothing here checks that a
  // minimum lies below its maximum.
  skin.ratioValueRangeMinX = record.ratioValueRangeMinX;
  skin.ratioValueRangeMaxX = record.ratioValueRangeMaxX;
  skin.ratioValueRangeMinY = record.ratioValueRangeMinY;
  skin.ratioValueRangeMaxY = record.ratioValueRangeMaxY;
  skin.clrLScaleLine = record.clrLScaleLine;
  skin.clrSScaleLine = record.clrSScaleLine;
  skin.clrScaleText = record.clrScaleText;
  skin.clrTitle = record.clrTitle;
  skin.clrUnit = record.clrUnit;
  skin.clrCurValue = record.clrCurValue;
  skin.clrMinValue = record.clrMinValue;
  skin.clrMaxValue = record.clrMaxValue;
  skin.clrAvgValue = record.clrAvgValue;
  skin.clrValueTitle = record.clrValueTitle;
  DOZERUZMeterPointerFromRecord(record.pointer, DEZUVNested(skin.pointer));
}
