// Value objects of skins, meters and meter-board units, with their
// conversions.
#include <gtest/gtest.h>

#include <cstring>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"

namespace {

// Checks how flat C records turn into value objects and, for meter settings, positions and boards,
// back again. Builder functions make records with a distinct value in most fields, so a test can
// read one object, compare members, then read another record into it, clear it or clone it. Two
// things are checked throughout: whether an object is reused or replaced, which the tests see by
// comparing pointers, and whether a text is nil or merely empty. The builders return fresh records
// by value, so the tests share no state and can run in any order.
_taguuid_t Uuid(uint32_t n) { return _taguuid_t{n, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}; }

// Fills both the drawn and the picture half whatever the kind, so a reader that looked at the
// contents instead of the kind would produce both needles. The four ratios run upwards from the
// seed: with 0.5 the last one is 3.5, which is the head length checked below.
tagOLVIMeterPointer_t Needle(int kind, float seed) {
  tagOLVIMeterPointer_t r{};
  r.kind = kind;
  r.selfRenderValue = {seed, seed + 1, seed + 2, seed + 3, 0x0000FF, 0x00FF00, 0xFF0000};
  std::strcpy(r.picRenderValue.picFilePath, "/skins/needle.png");
  r.picRenderValue.centerX = 12;
  r.picRenderValue.centerY = 34;
  r.picRenderValue.lengthRatio = 0.75f;
  r.picRenderValue.widthRatio = 0.25f;
  return r;
}

TEST(DOZERUZMeterPointer, KindChoosesTheNeedle) {
  // Kinds 2 and -1 match neither needle. Both pointers must then stay empty, while the kind itself
  // is still carried over unchanged.
  for (int kind : {0, 1, 2, -1}) {
    DOZERUZMeterPointer p;
    DOZERUZMeterPointerFromRecord(Needle(kind, 0.5f), p);
    EXPECT_EQ(p.kind, kind);
    EXPECT_EQ(static_cast<bool>(p.selfRenderValue), kind == 0) << kind;
    EXPECT_EQ(static_cast<bool>(p.picRenderValue), kind == 1) << kind;
    if (kind == 0) {
      EXPECT_EQ(p.selfRenderValue->ratioPointerLineHeadL, 3.5f);
      EXPECT_EQ(p.selfRenderValue->clrPointerHead, 0xFF0000);
    }
    if (kind == 1) {
      EXPECT_EQ(p.picRenderValue->picFilePath, "/skins/needle.png");
      EXPECT_EQ(p.picRenderValue->centerY, 34);
      EXPECT_EQ(p.picRenderValue->widthRatio, 0.25f);
    }
  }
}

// The id ends up in the uuid, title, background path and, with 100 added, the parent uuid, so two
// calls with different ids give records that differ in each of these.
tagOLVISkinInfo_t SkinRecord(uint32_t id, float seed, int needleKind) {
  tagOLVISkinInfo_t r{};
  r.idxInfo.uuid = Uuid(id);
  DEZUVTextToRecord(std::string("skin ") + std::to_string(id), r.idxInfo.title);
  DEZUVTextToRecord(std::string("a skin"), r.idxInfo.desc);
  r.idxInfo.vehicleType = 7;
  std::strcpy(r.idxInfo.samplePicFilePath, "/skins/sample.png");
  r.idxInfo.version = 3;
  r.idxInfo.parentUuid = Uuid(id + 100);
  r.idxInfo.parentVersion = 2;
  std::snprintf(r.bkFilePath, sizeof(r.bkFilePath), "/skins/%u/bk.png", id);
  std::strcpy(r.cirInfo.bkFilePath, "/skins/cir.png");
  r.cirInfo.minStartScaleAngle = -30;
  r.cirInfo.maxEndScaleAngle = 210;
  // Each part gets its own multiple of the seed, so values swapped between parts show up. With 0.5
  // they run 0.5, 1.0, 1.5, 2.0, 2.5 and 3.0, all exact in binary, which lets the tests compare
  // floats with plain equality.
  r.cirInfo.ratioSclaeFrame = seed;
  r.cirInfo.ratioOtherValueArcW = seed * 2;
  r.cirInfo.clrAvgValueArc = 0x123456;
  r.cirInfo.pointer = Needle(needleKind, seed);
  r.halfCirInfo.ratioValueRangeMaxY = seed * 3;
  r.halfCirInfo.clrValueTitle = 0x654321;
  r.halfCirInfo.pointer = Needle(needleKind, seed);
  r.dynaInfo.ratioStrokeDynaValue = seed * 4;
  r.dynaInfo.clrAvgValue = 9;
  r.stripInfo.ratioStrokeAssiAxis = seed * 5;
  r.stripInfo.clrValueX = 10;
  r.textInfo.ratioTitleSpanLineYSpan = seed * 6;
  r.textInfo.clrValueFont = 11;
  std::strcpy(r.textInfo.bkFilePath, "/skins/text.png");
  return r;
}

TEST(DOZERUZSkinInfo, ReadingFillsEveryPartAndASecondReadKeepsThem) {
  DOZERUZSkinInfo skin;
  EXPECT_FALSE(skin.idxInfo || skin.cirInfo || skin.halfCirInfo || skin.dynaInfo || skin.stripInfo || skin.textInfo);
  DOZERUZSkinInfoFromRecord(SkinRecord(1, 0.5f, 0), skin);
  // This has to be an ASSERT: the lines below dereference these pointers and must not run if one
  // is missing.
  ASSERT_TRUE(skin.idxInfo && skin.cirInfo && skin.halfCirInfo && skin.dynaInfo && skin.stripInfo && skin.textInfo);
  EXPECT_EQ(skin.idxInfo->title, "skin 1");
  EXPECT_EQ(skin.idxInfo->vehicleType, 7u);
  EXPECT_EQ(skin.idxInfo->samplePicFilePath, "/skins/sample.png");
  EXPECT_TRUE(skin.idxInfo->parentUuid == DEZUVUuidFromRecord(Uuid(101)));
  EXPECT_EQ(skin.bkFilePath, "/skins/1/bk.png");
  EXPECT_EQ(skin.cirInfo->minStartScaleAngle, -30);
  EXPECT_EQ(skin.cirInfo->ratioOtherValueArcW, 1.0f);
  EXPECT_EQ(skin.cirInfo->clrAvgValueArc, 0x123456);
  EXPECT_EQ(skin.halfCirInfo->ratioValueRangeMaxY, 1.5f);
  EXPECT_EQ(skin.halfCirInfo->clrValueTitle, 0x654321);
  EXPECT_EQ(skin.dynaInfo->ratioStrokeDynaValue, 2.0f);
  EXPECT_EQ(skin.stripInfo->ratioStrokeAssiAxis, 2.5f);
  EXPECT_EQ(skin.stripInfo->clrValueX, 10);
  EXPECT_EQ(skin.textInfo->ratioTitleSpanLineYSpan, 3.0f);
  EXPECT_EQ(skin.textInfo->bkFilePath, "/skins/text.png");
  ASSERT_TRUE(skin.cirInfo->pointer && skin.halfCirInfo->pointer);

  // Addresses of the six parts and the two nested pointers after the first read. The array below
  // must list them in the same order, since they are compared index by index, and the clear checks
  // further down rely on index 1 being cirInfo and index 6 its pointer.
  const void* parts[] = {skin.idxInfo.get(), skin.cirInfo.get(), skin.halfCirInfo.get(), skin.dynaInfo.get(),
                         skin.stripInfo.get(), skin.textInfo.get(), skin.cirInfo->pointer.get(),
                         skin.halfCirInfo->pointer.get()};
  tagOLVISkinInfo_t second = SkinRecord(2, 1.0f, 1);
  // Empties a path that the first read had filled. The second read must give an empty text here,
  // neither the old path nor nil.
  std::memset(second.textInfo.bkFilePath, 0, sizeof(second.textInfo.bkFilePath));
  DOZERUZSkinInfoFromRecord(second, skin);
  const void* after[] = {skin.idxInfo.get(), skin.cirInfo.get(), skin.halfCirInfo.get(), skin.dynaInfo.get(),
                         skin.stripInfo.get(), skin.textInfo.get(), skin.cirInfo->pointer.get(),
                         skin.halfCirInfo->pointer.get()};
  for (size_t i = 0; i < std::size(parts); ++i) EXPECT_EQ(parts[i], after[i]) << i;
  EXPECT_EQ(skin.idxInfo->title, "skin 2");
  EXPECT_EQ(skin.bkFilePath, "/skins/2/bk.png");
  EXPECT_EQ(skin.cirInfo->ratioOtherValueArcW, 2.0f);
  EXPECT_EQ(skin.textInfo->bkFilePath, std::string());
  // The needles follow the new kind: the drawn one is gone, the picture one there.
  EXPECT_FALSE(skin.cirInfo->pointer->selfRenderValue);
  ASSERT_TRUE(skin.cirInfo->pointer->picRenderValue);
  EXPECT_EQ(skin.cirInfo->pointer->kind, 1);

  // Clearing works in place and reaches the nested objects: addresses stay the same, while texts
  // become nil and numbers return to their defaults. Code that holds a part therefore sees it
  // emptied, not detached.
  skin.clear();
  EXPECT_EQ(skin.cirInfo.get(), after[1]);
  EXPECT_EQ(skin.cirInfo->pointer.get(), after[6]);
  EXPECT_FALSE(skin.bkFilePath.has_value());
  EXPECT_FALSE(skin.cirInfo->bkFilePath.has_value());
  EXPECT_EQ(skin.cirInfo->ratioSclaeFrame, 0.0f);
  EXPECT_EQ(skin.cirInfo->pointer->kind, 0);
  EXPECT_FALSE(skin.idxInfo->title.has_value());
}

TEST(DOZERUZSkinIdxInfo, PathBytesThatAreNotUTF8GiveNil) {
  tagOLVISkinIdxInfo_t r{};
  // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the whole path fails
  // to decode.
  std::strcpy(r.samplePicFilePath, "/skins/\xC3\x28.png");
  DOZERUZSkinIdxInfo info;
  // A value set beforehand proves that the failed path overwrites the member with nil instead of
  // leaving it alone.
  info.samplePicFilePath = "old";
  DOZERUZSkinIdxInfoFromRecord(r, info);
  EXPECT_FALSE(info.samplePicFilePath.has_value());
  EXPECT_EQ(info.title, std::string());  // an empty text field is an empty text
}

tagOLVIMeterInfo_t MeterRecord() {
  tagOLVIMeterInfo_t r{};
  r.id = Uuid(9);
  r.version = 4;
  r.itemId = 0x0C;
  DEZUVTextToRecord(std::string("Speed"), r.baseInfo.title);
  DEZUVTextToRecord(std::string("km/h"), r.baseInfo.unit);
  r.baseInfo.minValue = {0, 0, 0, {}};
  r.baseInfo.maxValue = {0, 240, 0, {}};
  r.baseInfo.normalMaxValue = {3, 0, 120.5, {}};
  // Kind 7 with leftovers in all the other fields. Reading keeps the 7 and drops the fives, so
  // nValue comes out as 0.
  r.baseInfo.myInitValue = {7, 5, 5, {5, 5}};
  r.baseInfo.scaleCnt = 12;
  r.baseInfo.unitMultipeBit = 10;
  r.baseInfo.holdDecimalBitCnt = 1;
  r.baseInfo.dynaXAxisSecond = 2;
  r.baseInfo.dynaXAxisScaleCnt = 6;
  return r;
}

TEST(DOZERUZMeterBaseInfo, DefaultsClearAndBothWays) {
  DOZERUZMeterBaseInfo base;
  EXPECT_EQ(base.scaleCnt, 10);
  EXPECT_EQ(base.unitMultipeBit, 1);
  EXPECT_EQ(base.holdDecimalBitCnt, 0);
  EXPECT_EQ(base.dynaXAxisSecond, 1);
  EXPECT_EQ(base.dynaXAxisScaleCnt, 10);

  DOZERUZMeter meter;
  DOZERUZMeterFromRecord(MeterRecord(), meter);
  ASSERT_TRUE(meter.baseInfo);
  EXPECT_TRUE(meter.uuid == DEZUVUuidFromRecord(Uuid(9)));
  EXPECT_EQ(meter.version, 4u);
  EXPECT_EQ(meter.unitId, 0x0Cu);
  const auto& b = *meter.baseInfo;
  EXPECT_EQ(b.title, "Speed");
  EXPECT_EQ(b.desc, std::string());
  EXPECT_EQ(b.unit, "km/h");
  // normalMinValue was never set in the record, yet it must exist: an all-zero value record still
  // gives an object.
  ASSERT_TRUE(b.minValue && b.maxValue && b.normalMinValue && b.normalMaxValue && b.myInitValue);
  EXPECT_EQ(b.maxValue->nValue, 240);
  EXPECT_EQ(b.normalMaxValue->dValue, 120.5);
  EXPECT_EQ(b.myInitValue->mvk, 7);
  EXPECT_EQ(b.myInitValue->nValue, 0);
  EXPECT_EQ(b.scaleCnt, 12);
  EXPECT_EQ(b.dynaXAxisScaleCnt, 6);

  // Back to the record: the same settings.
  tagOLVIMeterBaseInfo_t back;
  // Any byte the conversion fails to write stays 0x77 and breaks the memcmp below. That covers the
  // text fields behind their terminators as well as the members.
  std::memset(&back, 0x77, sizeof(back));
  DOZERUZMeterBaseInfoToRecord(meter.baseInfo.get(), back);
  tagOLVIMeterBaseInfo_t expected = MeterRecord().baseInfo;
  expected.myInitValue = {7, 0, 0, {}};  // kind 7 keeps only its kind
  EXPECT_EQ(0, std::memcmp(&back, &expected, sizeof(back)));

  // Clear: defaults back, the values kept in place and cleared.
  auto keptMax = meter.baseInfo->maxValue;
  auto keptBase = meter.baseInfo;
  meter.clear();
  // The two copies taken above keep the old objects alive, so equal pointers here can only mean
  // the same object, not a new one at a reused address.
  EXPECT_EQ(meter.baseInfo, keptBase);
  EXPECT_EQ(meter.baseInfo->maxValue, keptMax);
  EXPECT_EQ(keptMax->nValue, 0);
  EXPECT_FALSE(meter.baseInfo->title.has_value());
  EXPECT_EQ(meter.baseInfo->scaleCnt, 10);
  EXPECT_EQ(meter.version, 0u);
}

TEST(DOZERUZMeterBaseInfo, TextsAreCutToTheFieldLessOne) {
  DOZERUZMeterBaseInfo base;
  base.title = std::string(40, 'T');
  // The boundary case: 16 characters would fill the unit field exactly and leave no room for the
  // terminator, so one is dropped.
  base.unit = std::string(16, 'u');
  base.desc = std::string(600, 'd');
  tagOLVIMeterBaseInfo_t r;
  DOZERUZMeterBaseInfoToRecord(&base, r);
  EXPECT_EQ(SysWcsLen(r.title), 31);
  EXPECT_EQ(SysWcsLen(r.unit), 15);
  EXPECT_EQ(SysWcsLen(r.desc), 511);
  // Nothing set: nil values write zero value records, nil texts nothing.
  DOZERUZMeterBaseInfo empty;
  // The record still holds the long texts from the first write, so a zero first character shows
  // that a nil text clears the field.
  DOZERUZMeterBaseInfoToRecord(&empty, r);
  EXPECT_EQ(r.title[0], 0);
  EXPECT_EQ(r.maxValue.kind, 0);
  EXPECT_EQ(r.scaleCnt, 10);
}

TEST(DOZERUZMeter, ClonesShareTheFiveValues) {
  DOZERUZMeter meter;
  DOZERUZMeterFromRecord(MeterRecord(), meter);
  auto copy = meter.clone();
  ASSERT_TRUE(copy->baseInfo);
  // The settings object is new, but the value objects inside it are not. Changing a number through
  // the clone changes the original too, as the -40 below shows; to give a clone its own value,
  // replace the pointer instead of editing through it.
  EXPECT_NE(copy->baseInfo, meter.baseInfo);
  EXPECT_TRUE(copy->uuid == meter.uuid);
  EXPECT_EQ(copy->baseInfo->title, "Speed");
  EXPECT_EQ(copy->baseInfo->minValue, meter.baseInfo->minValue);
  copy->baseInfo->minValue->nValue = -40;
  EXPECT_EQ(meter.baseInfo->minValue->nValue, -40);
  // The texts are the clone's own.
  copy->baseInfo->title = "Other";
  EXPECT_EQ(meter.baseInfo->title, "Speed");
  // A meter without settings clones without settings.
  EXPECT_FALSE(DOZERUZMeter().clone()->baseInfo);
}

TEST(DOZERUZMeterPosInfo, TopLeftQuarterAndBothWays) {
  DOZERUZMeterPosInfo pos;
  EXPECT_EQ(pos.leftVertexRatio, 0.0f);
  EXPECT_EQ(pos.rightVertexRatio, 0.5f);
  EXPECT_EQ(pos.topVertexRatio, 0.0f);
  EXPECT_EQ(pos.bottomVertexRatio, 0.5f);
  // The record's order is left, right, top, bottom, not left, top, right, bottom.
  DOZERUZMeterPosInfoFromRecord(tagOLVIMeterPosInfo_t{0.25f, 0.75f, 0.1f, 0.9f}, pos);
  EXPECT_EQ(pos.bottomVertexRatio, 0.9f);
  auto copy = pos.clone();
  EXPECT_EQ(copy->leftVertexRatio, 0.25f);
  tagOLVIMeterPosInfo_t r;
  DOZERUZMeterPosInfoToRecord(copy.get(), r);
  EXPECT_EQ(r.rightVertexRatio, 0.75f);
  EXPECT_EQ(r.topVertexRatio, 0.1f);
  pos.clear();
  EXPECT_EQ(pos.rightVertexRatio, 0.5f);
  EXPECT_EQ(pos.leftVertexRatio, 0.0f);
}

TEST(DOZERUZDashBoard, DefaultIs640By960AndTheRecordIsCopiedUnchanged) {
  DOZERUZDashBoard board;
  EXPECT_EQ(board.dialWidth, 640);
  EXPECT_EQ(board.dialHeight, 960);
  // A zero size is taken as it stands; the 640 by 960 default comes only from construction and
  // clear().
  DOZERUZDashBoardFromRecord(tagOLVIDashBoard_t{0, 0}, board);
  EXPECT_EQ(board.dialWidth, 0);
  EXPECT_EQ(board.dialHeight, 0);
  board.clear();
  EXPECT_EQ(board.dialHeight, 960);
  // Starts from ones so that both members must be written: the width from the 320 set below, the
  // height from the default that clear() restored.
  tagOLVIDashBoard_t r{1, 1};
  board.dialWidth = 320;
  DOZERUZDashBoardToRecord(&board, r);
  EXPECT_EQ(r.dialWidth, 320);
  EXPECT_EQ(r.dialHeight, 960);
}

TEST(DOZERUZUnitIdxInfo, ReadingReplacesEveryProperty) {
  tagOLVIUnitIdxInfo_t a{};
  a.id = Uuid(1);
  DEZUVTextToRecord(std::string("Board A"), a.title);
  DEZUVTextToRecord(std::string("first"), a.desc);
  a.vehicleType = 5;
  std::strcpy(a.samplePicPath, "/units/a.png");
  a.version = 2;
  a.parentId = Uuid(77);
  a.parentVersion = 1;
  a.attr = 3;
  DOZERUZUnitIdxInfo info;
  DOZERUZUnitIdxInfoFromRecord(a, info);
  EXPECT_EQ(info.title, "Board A");
  EXPECT_EQ(info.samplePicFilePath, "/units/a.png");
  EXPECT_EQ(info.attr, 3);
  EXPECT_TRUE(info.parentUuid == DEZUVUuidFromRecord(Uuid(77)));

  // Leaves nearly everything zero, so anything surviving from the first record would show. Empty
  // texts become empty, not nil; nil comes only from the undecodable path or from clear().
  tagOLVIUnitIdxInfo_t b{};
  b.id = Uuid(2);
  // The bytes FF and FE never occur in UTF-8.
  std::strcpy(b.samplePicPath, "\xFF\xFE");
  DOZERUZUnitIdxInfoFromRecord(b, info);
  EXPECT_TRUE(info.uuid == DEZUVUuidFromRecord(Uuid(2)));
  EXPECT_EQ(info.title, std::string());
  EXPECT_EQ(info.desc, std::string());
  EXPECT_FALSE(info.samplePicFilePath.has_value());
  EXPECT_EQ(info.vehicleType, 0u);
  EXPECT_TRUE(DEZUVUuidIsZero(info.parentUuid));
  EXPECT_EQ(info.attr, 0);
  info.clear();
  EXPECT_FALSE(info.title.has_value());
}

}  // namespace
