/*
 * Converts the circle gauge's skin record into a facade object whose needle is a shared
 * sub-object. Resetting and refilling both work on the needle already present, so code that holds
 * a pointer to it sees the new values. Ratios, colours and angles are copied without scaling.
 */
#include "client/facade/DOZERUZSkinCir.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZSkinCir::clear() {
  // Moving the needle out leaves pointer null, so the assignment below cannot release the object;
  // without this step the fresh value's null pointer would replace it.
  std::shared_ptr<DOZERUZMeterPointer> kept = std::move(pointer);
  *this = DOZERUZSkinCir();
  // A skin that has not been converted yet has no needle, and it stays null after the clear.
  if (kept) kept->clear();
  pointer = std::move(kept);
}

void DOZERUZSkinCirFromRecord(const tagOLVISkinCir_t& record, DOZERUZSkinCir& skin) {
  skin.clear();
  skin.bkFilePath = DEZUVPathFromRecord(record.bkFilePath);
  skin.minStartScaleAngle = record.minStartScaleAngle;
  skin.maxEndScaleAngle = record.maxEndScaleAngle;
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
  skin.ratioCurValueSize = record.ratioCurValueSize;
  skin.ratioCurValuePosX = record.ratioCurValuePosX;
  skin.ratioCurValuePosY = record.ratioCurValuePosY;
  skin.ratioOtherValueArcW = record.ratioOtherValueArcW;
  skin.clrLScaleLine = record.clrLScaleLine;
  skin.clrSScaleLine = record.clrSScaleLine;
  skin.clrScaleText = record.clrScaleText;
  skin.clrTitle = record.clrTitle;
  skin.clrUnit = record.clrUnit;
  skin.clrCurValue = record.clrCurValue;
  skin.clrMinValueArc = record.clrMinValueArc;
  skin.clrMaxValueArc = record.clrMaxValueArc;
  skin.clrAvgValueArc = record.clrAvgValueArc;
  // DEZUVNested supplies the needle to fill, creating it on the first conversion; later ones reuse
  // the object that clear kept.
  DOZERUZMeterPointerFromRecord(record.pointer, DEZUVNested(skin.pointer));
}
