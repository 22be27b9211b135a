// DOZERUZSkinInfo.h - a whole skin: its index entry, its background and the
// five blocks that draw the five meter graphic types (1 circle, 2 half
// circle, 3 moving graph, 4 bar, 5 text). Every part starts nil; a skin read
// into an object that already holds its parts refills them in place.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DOZERUZSKinDyna.h"
#include "client/facade/DOZERUZSkinCir.h"
#include "client/facade/DOZERUZSkinHalfCir.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "client/facade/DOZERUZSkinStrip.h"
#include "client/facade/DOZERUZSkinText.h"

class DOZERUZSkinInfo {
public:
  std::shared_ptr<DOZERUZSkinIdxInfo> idxInfo;
  DEZUVText bkFilePath;
  std::shared_ptr<DOZERUZSkinCir> cirInfo;
  std::shared_ptr<DOZERUZSkinHalfCir> halfCirInfo;
  std::shared_ptr<DOZERUZSKinDyna> dynaInfo;
  std::shared_ptr<DOZERUZSkinStrip> stripInfo;
  std::shared_ptr<DOZERUZSkinText> textInfo;

  // No background; each part present is cleared in place and kept.
  void clear();
};

void DOZERUZSkinInfoFromRecord(const tagOLVISkinInfo_t& record, DOZERUZSkinInfo& skin);
