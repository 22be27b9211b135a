/*
 * Converts the bar meter's skin record into its facade object. The target is reset and then
 * filled, with the background path converted and the numbers taken over unchanged. The block owns
 * no shared parts, so a plain reset is enough.
 */
#include "client/facade/DOZERUZSkinStrip.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZSkinStrip::clear() {
  *this = DOZERUZSkinStrip();
}

void DOZERUZSkinStripFromRecord(const tagOLVISkinStrip_t& record, DOZERUZSkinStrip& skin) {
  // Clearing first means a member without a copy line below ends at its default instead of keeping
  // the previous skin's value.
  skin.clear();
  skin.bkFilePath = DEZUVPathFromRecord(record.bkFilePath);
  skin.ratioSclaeFrame = record.ratioSclaeFrame;
  skin.ratioMinYScalePos = record.ratioMinYScalePos;
  skin.ratioMaxYScalePos = record.ratioMaxYScalePos;
  skin.ratioXAxisMaxX = record.ratioXAxisMaxX;
  skin.ratioScaleYLength = record.ratioScaleYLength;
  skin.ratioScaleXLength = record.ratioScaleXLength;
  skin.ratioStripStroke = record.ratioStripStroke;
  skin.ratioScaleYFontSize = record.ratioScaleYFontSize;
  skin.ratioScaleXFontSize = record.ratioScaleXFontSize;
  skin.ratioTitleFontSize = record.ratioTitleFontSize;
  skin.ratioStrokeMainAxis = record.ratioStrokeMainAxis;
  skin.ratioStrokeAssiAxis = record.ratioStrokeAssiAxis;
  skin.clrMainAxis = record.clrMainAxis;
  skin.clrTitle = record.clrTitle;
  skin.clrScaleY = record.clrScaleY;
  skin.clrValueX = record.clrValueX;
  skin.clrCurValue = record.clrCurValue;
  skin.clrMinValue = record.clrMinValue;
  skin.clrMaxValue = record.clrMaxValue;
  skin.clrAvgValue = record.clrAvgValue;
}
