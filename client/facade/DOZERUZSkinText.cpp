/*
 * Converts the text meter's skin record into its facade object, resetting the target and then
 * copying positions, strokes and colours as they stand.
 */
#include "client/facade/DOZERUZSkinText.h"

#include "client/facade/DEZUVConvert.h"

// Replaces the whole value; there is no nested object to preserve, so nothing has to be set aside
// first.
void DOZERUZSkinText::clear() {
  *this = DOZERUZSkinText();
}

void DOZERUZSkinTextFromRecord(const tagOLVISkinText_t& record, DOZERUZSkinText& skin) {
  skin.clear();
  skin.bkFilePath = DEZUVPathFromRecord(record.bkFilePath);
  skin.ratioSclaeFrame = record.ratioSclaeFrame;
  skin.ratioTitleFontSize = record.ratioTitleFontSize;
  skin.ratioTitlePosXPos = record.ratioTitlePosXPos;
  skin.ratioTitlePosYPos = record.ratioTitlePosYPos;
  skin.ratioTitleSpanLineStroke = record.ratioTitleSpanLineStroke;
  skin.ratioTitleSpanLineYSpan = record.ratioTitleSpanLineYSpan;
  skin.clrTitleFont = record.clrTitleFont;
  skin.clrTitleSpanLine = record.clrTitleSpanLine;
  skin.clrValueTitleFont = record.clrValueTitleFont;
  skin.clrValueFont = record.clrValueFont;
}
