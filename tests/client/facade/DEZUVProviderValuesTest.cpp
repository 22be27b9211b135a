// The value objects of service providers and their conversions: defaults,
// arrays in record order, the indexed getters' bounds, and the texts cut to
// their fields on the way to the online logic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/OLIOSSPBulletin.h"
#include "client/facade/OLIOSSPGroup.h"
#include "client/facade/OLIOSSPMaintainSession.h"
#include "client/facade/OLIOSSPRepairSession.h"
#include "client/facade/OLIOSSPSuccorSession.h"

namespace {

// Fills a fixed UTF-16 field as a record holds it. N is deduced from the argument, so the field
// has to be passed as an array and not as a pointer. At most N - 1 units are copied, so the last
// unit stays zero whatever the length of the text.
template <size_t N>
void Put(char16_t (&field)[N], const std::u16string& text) {
  // The zeroing supplies the terminator, as the copy below brings none of its own.
  std::memset(field, 0, sizeof(field));
  std::memcpy(field, text.data(), std::min(text.size(), N - 1) * sizeof(char16_t));
}

// Counts the units before the first zero and stops at n, so a field without a terminator gives n.
// A result of 63 for a 64-unit field therefore shows both that the text was cut and that its last
// unit is zero.
size_t Units(const char16_t* field, size_t n) {
  size_t i = 0;
  while (i < n && field[i] != 0) ++i;
  return i;
}

TEST(ProviderValues, DefaultsAndClear) {
  OLIOSSPGroup group;
  EXPECT_EQ(group.serviceKind, 1);
  EXPECT_EQ(group.getHotlineCnt(), 0) << "never filled";
  EXPECT_EQ(group.getMemberCnt(), 0);
  EXPECT_EQ(group.getHotlineByIdx(0), nullptr);
  // Each value is moved off its default first, otherwise the checks after clear() would pass even
  // if it did nothing.
  group.serviceKind = 9;
  group.spId = 4;
  group.name = "x";
  group.clear();
  EXPECT_EQ(group.serviceKind, 1);
  EXPECT_EQ(group.spId, 0u);
  EXPECT_FALSE(group.name.has_value());

  OLIOSSPSuccorSession rescue;
  // The default is 255 and not 0, so clear() has to restore it by value; zeroing the object would
  // fail below.
  EXPECT_EQ(rescue.succorKind, 255);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(rescue.succorPos, (_DEZUVShapePoint_t{0, 0}));
  rescue.succorKind = 3;
  rescue.succorPos = {5, 6};
  rescue.clear();
  EXPECT_EQ(rescue.succorKind, 255);
  EXPECT_EQ(rescue.succorPos, (_DEZUVShapePoint_t{0, 0}));

  OLIOSSPMaintainSession maintain;
  maintain.curDistance = 5;
  maintain.remark = "r";
  maintain.clear();
  EXPECT_EQ(maintain.curDistance, 0);
  EXPECT_FALSE(maintain.remark.has_value());
}

TEST(ProviderValues, GroupWithThreeHotlinesAndNoMembers) {
  tagOLSPHotline_t hotlines[3];
  for (int i = 0; i < 3; ++i) {
    DEZUVZeroRecord(&hotlines[i]);
    // Adding i to a char16_t yields an int, hence the cast back. One digit is appended, so i has
    // to stay below 10; i = 2 gives "line2" and "555-02".
    Put(hotlines[i].name, u"line" + std::u16string(1, char16_t(u'0' + i)));
    Put(hotlines[i].phone, u"555-0" + std::u16string(1, char16_t(u'0' + i)));
  }
  tagOLSPGroup_t record;
  DEZUVZeroRecord(&record);
  record.providerId = 42;
  record.providerType = 3;
  record.longitude = 11600000;
  record.latitude = 3990000;
  record.services = 7;
  Put(record.name, u"Dealer");
  Put(record.address, u"Road 1");
  std::strcpy(record.logoPath, "/w/logo.png");
  record.hotlineCount = 3;
  // The record only points at the local array, which must therefore live until the conversion has
  // run.
  record.hotlines = hotlines;
  record.memberCount = 0;

  OLIOSSPGroup group;
  OLIOSSPGroupFromRecord(record, group);
  EXPECT_EQ(group.spId, 42u);
  EXPECT_EQ(group.spType, 3);
  EXPECT_EQ(group.pos, (_DEZUVShapePoint_t{11600000, 3990000}));
  EXPECT_EQ(group.serviceKind, 7);
  EXPECT_EQ(group.name, "Dealer");
  EXPECT_EQ(group.addr, "Road 1");
  EXPECT_EQ(group.logoFilePath, "/w/logo.png");
  EXPECT_EQ(group.getHotlineCnt(), 3);
  EXPECT_EQ(group.getMemberCnt(), 0);
  // An assertion and not an expectation, because the next line dereferences the array.
  ASSERT_TRUE(group.members) << "an empty array, not nil";
  EXPECT_TRUE(group.members->empty());
  EXPECT_EQ(group.getHotlineByIdx(2)->title, "line2");
  EXPECT_EQ(group.getHotlineByIdx(0)->tel, "555-00");
  // Out of range: nil, never a read past the array.
  EXPECT_EQ(group.getHotlineByIdx(3), nullptr);
  EXPECT_EQ(group.getHotlineByIdx(-1), nullptr);
  EXPECT_EQ(group.getMemberByIdx(0), nullptr);

  // A member with its picture path; a count without its array reads empty.
  tagOLSPMember_t member;
  DEZUVZeroRecord(&member);
  Put(member.name, u"Ann");
  Put(member.brief, u"service");
  std::strcpy(member.photoPath, "/w/ann.jpg");
  // The same group is converted into again, so the three hotlines of the first pass must be
  // replaced and not added to.
  record.memberCount = 1;
  record.members = &member;
  // A count of 5 with a null array: the count alone must not lead to a read, and the group ends
  // with 0 hotlines.
  record.hotlineCount = 5;
  record.hotlines = nullptr;
  OLIOSSPGroupFromRecord(record, group);
  EXPECT_EQ(group.getHotlineCnt(), 0);
  ASSERT_EQ(group.getMemberCnt(), 1);
  EXPECT_EQ(group.getMemberByIdx(0)->name, "Ann");
  EXPECT_EQ(group.getMemberByIdx(0)->brief, "service");
  EXPECT_EQ(group.getMemberByIdx(0)->portraitFilePath, "/w/ann.jpg");
}

TEST(ProviderValues, BulletinPicturesInOrderAndBounds) {
  char first[512] = "/w/b1.png";
  char second[512] = {};  // not stored: keeps its place empty
  char* paths[2] = {first, second};
  tagOLSPBulletin_t record;
  DEZUVZeroRecord(&record);
  record.time = 1700000000;
  Put(record.title, u"Offer");
  Put(record.text, u"Tyres");
  record.pictureCount = 2;
  record.picturePaths = paths;
  OLIOSSPBulletin bulletin;
  OLIOSSPBulletinFromRecord(record, bulletin);
  EXPECT_EQ(bulletin.time, 1700000000.0);
  EXPECT_EQ(bulletin.title, "Offer");
  EXPECT_EQ(bulletin.desc, "Tyres");
  ASSERT_EQ(bulletin.getPicCnt(), 2);
  EXPECT_EQ(bulletin.getPicFilePathByIdx(0), "/w/b1.png");
  // The empty path is still a value and counts towards the 2 pictures, so later pictures would
  // keep their indexes. An index out of range gives no value at all.
  EXPECT_EQ(bulletin.getPicFilePathByIdx(1), "");
  EXPECT_FALSE(bulletin.getPicFilePathByIdx(2).has_value());
  EXPECT_FALSE(bulletin.getPicFilePathByIdx(-1).has_value());
  EXPECT_EQ(OLIOSSPBulletin().getPicCnt(), 0);
}

// Every text is cut to its field less one unit: contact 63, telephone 31,
// remarks 255, status 63, rescue address 127.
TEST(ProviderValues, TextsCutToTheirFields) {
  const std::string remark(300, 'r');
  const std::string addr(200, 'a');
  OLIOSSPSuccorSession rescue;
  rescue.linkMan = std::string(100, 'm');
  rescue.linktel = std::string(40, '9');
  rescue.remark = remark;
  rescue.status = std::string(70, 's');
  rescue.succorAddr = addr;
  rescue.succorKind = 4;
  // The negative coordinate shows that the sign survives the trip into the record and back.
  rescue.succorPos = {-7, 8};
  // The fraction tells cutting from rounding: rounding would give 1700000124.
  rescue.bespeak = 1700000123.9;
  // Left uninitialised, so what is checked below has to come from the conversion itself.
  tagOLCBNSPSuccorSession_t r;
  OLIOSSPSuccorSessionToRecord(rescue, r);
  EXPECT_EQ(Units(r.contact, 64), 63u);
  EXPECT_EQ(Units(r.phone, 32), 31u);
  EXPECT_EQ(Units(r.remarks, 256), 255u);
  EXPECT_EQ(Units(r.state, 64), 63u);
  EXPECT_EQ(Units(r.location, 128), 127u);
  EXPECT_EQ(r.time, 1700000123) << "whole seconds";
  EXPECT_EQ(r.succorType, 4u);
  EXPECT_EQ(r.longitude, -7);
  EXPECT_EQ(r.latitude, 8);
  OLIOSSPSuccorSession back;
  OLIOSSPSuccorSessionFromRecord(r, back);
  // The texts are plain ASCII, one byte to a UTF-16 unit, so a byte substring can stand for the
  // cut field.
  EXPECT_EQ(back.remark, remark.substr(0, 255));
  EXPECT_EQ(back.succorAddr, addr.substr(0, 127));
  EXPECT_EQ(back.succorKind, 4);
  EXPECT_EQ(back.succorPos, (_DEZUVShapePoint_t{-7, 8}));

  OLIOSSPRepairSession repair;
  repair.remark = remark;
  repair.linkMan = std::string(100, 'm');
  repair.curDistance = 12345;
  // A repair session travels in the maintain record, and its curDistance goes through the mileage
  // field.
  tagOLCBNSPMaintainSession_t m;
  OLIOSSPRepairSessionToRecord(repair, m);
  EXPECT_EQ(Units(m.remarks, 256), 255u);
  EXPECT_EQ(Units(m.contact, 64), 63u);
  EXPECT_EQ(m.mileage, 12345);
  OLIOSSPRepairSession repairBack;
  OLIOSSPRepairSessionFromRecord(m, repairBack);
  EXPECT_EQ(repairBack.remark, remark.substr(0, 255));
  EXPECT_EQ(repairBack.curDistance, 12345);
}

TEST(ProviderValues, NilBespeakWritesZeroAndReadsBackAs1970) {
  OLIOSSPMaintainSession session;
  session.status = "new";
  tagOLCBNSPMaintainSession_t r;
  // Filled with non-zero bytes so that a field the conversion skips cannot pass for a zero it
  // wrote.
  std::memset(&r, 0x5A, sizeof(r));
  OLIOSSPMaintainSessionToRecord(session, r);
  EXPECT_EQ(r.time, 0);
  EXPECT_EQ(r.contact[0], 0) << "the record is zero-filled first";
  OLIOSSPMaintainSession back;
  // Preset so that reading a record with mileage 0 is seen to overwrite the old value.
  back.curDistance = 9;
  OLIOSSPMaintainSessionFromRecord(r, back);
  // Nil does not survive the round trip: it is written as 0 and comes back as a set date of 0.
  EXPECT_EQ(back.bespeak, 0.0);
  EXPECT_EQ(back.curDistance, 0);
  EXPECT_EQ(back.status, "new");
}

}  // namespace
