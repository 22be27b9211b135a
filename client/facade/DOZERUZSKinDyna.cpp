/*
 * Turns the online logic's record of the moving-graph skin into the facade object. The target is
 * reset first and then filled field by field; the background path is converted, while ratios and
 * colours are copied as they are. A field added to the class needs its own line in the copy, or it
 * keeps its default after a conversion.
 */
#include "client/facade/DOZERUZSKinDyna.h"

#include "client/facade/DEZUVConvert.h"

// Assigning a fresh object takes the defaults from the class definition, so a new member with an
// initializer there is reset without a change here.
void DOZERUZSKinDyna::clear() {
  *this = DOZERUZSKinDyna();
}

void DOZERUZSKinDynaFromRecord(const tagOLVISkinDyna_t& record, DOZERUZSKinDyna& skin) {
  skin.clear();
  skin.bkFilePath = DEZUVPathFromRecord(record.bkFilePath);
  skin.ratioSclaeFrame = record.ratioSclaeFrame;
  skin.ratioMinYScalePos = record.ratioMinYScalePos;
  skin.ratioMaxYScalePos = record.ratioMaxYScalePos;
  skin.ratioXAxisMaxX = record.ratioXAxisMaxX;
  skin.ratioScaleYLength = record.ratioScaleYLength;
  skin.ratioScaleXLength = record.ratioScaleXLength;
  skin.ratioScaleYFontSize = record.ratioScaleYFontSize;
  skin.ratioScaleXFontSize = record.ratioScaleXFontSize;
  skin.ratioTableDescFontSize = record.ratioTableDescFontSize;
  skin.ratioStrokeMainAxis = record.ratioStrokeMainAxis;
  skin.ratioStrokeDynaValue = record.ratioStrokeDynaValue;
  skin.clrMainAxis = record.clrMainAxis;
  skin.clrAssiAxis = record.clrAssiAxis;
  skin.clrScaleY = record.clrScaleY;
  skin.clrScaleX = record.clrScaleX;
  skin.clrTitle = record.clrTitle;
  skin.clrCurValue = record.clrCurValue;
  skin.clrMinValue = record.clrMinValue;
  skin.clrMaxValue = record.clrMaxValue;
  skin.clrAvgValue = record.clrAvgValue;
}
