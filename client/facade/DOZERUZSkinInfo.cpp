/*
 * Assembles a whole skin by handing each nested record to that block's own converter, reusing the
 * parts the target already holds.
 */
#include "client/facade/DOZERUZSkinInfo.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZSkinInfo::clear() {
  bkFilePath.reset();
  // Parts start null and are tested one by one, so clearing a new or partly filled skin is valid
  // and creates nothing.
  if (idxInfo) idxInfo->clear();
  if (cirInfo) cirInfo->clear();
  if (halfCirInfo) halfCirInfo->clear();
  if (dynaInfo) dynaInfo->clear();
  if (stripInfo) stripInfo->clear();
  if (textInfo) textInfo->clear();
}

void DOZERUZSkinInfoFromRecord(const tagOLVISkinInfo_t& record, DOZERUZSkinInfo& skin) {
  skin.clear();
  // DEZUVNested provides the object behind the pointer, so after a full conversion all six parts
  // exist.
  DOZERUZSkinIdxInfoFromRecord(record.idxInfo, DEZUVNested(skin.idxInfo));
  skin.bkFilePath = DEZUVPathFromRecord(record.bkFilePath);
  DOZERUZSkinCirFromRecord(record.cirInfo, DEZUVNested(skin.cirInfo));
  DOZERUZSkinHalfCirFromRecord(record.halfCirInfo, DEZUVNested(skin.halfCirInfo));
  DOZERUZSKinDynaFromRecord(record.dynaInfo, DEZUVNested(skin.dynaInfo));
  DOZERUZSkinStripFromRecord(record.stripInfo, DEZUVNested(skin.stripInfo));
  DOZERUZSkinTextFromRecord(record.textInfo, DEZUVNested(skin.textInfo));
}
