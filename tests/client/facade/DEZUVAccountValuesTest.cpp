// Value objects of accounts, vehicles, scores and notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVNotify.h"
#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVUserStatusInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVVehicleType.h"
#include "client/facade/DEZUVWarningContent.h"
#include "tests/client/facade/ScopedTimeZone.h"

namespace {

// Reads the calendar fields in whatever time zone the process has in force, so the same arguments
// give different seconds under another TZ. The struct counts years from 1900 and months from 0:
// 2000, 3, 1 is stored as 100, 2, 1. Dates before 1970 come out negative.
double LocalTime(int y, int m, int d, int hh, int mm, int ss) {
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  t.tm_sec = ss;
  // A negative value lets mktime work out whether daylight saving applies. The zero left by the
  // initializer would claim standard time and could move a summer date by an hour.
  t.tm_isdst = -1;
  return static_cast<double>(mktime(&t));
}

// Stops at the first zero unit, so the size excludes the terminator. The field must hold a
// terminator, or the read runs past its end.
std::u16string Units(const char16_t* field) { return std::u16string(field); }

TEST(DEZUVAccountValues, DefaultsAndClear) {
  DEZUVVehicleBaseInfo base;
  // The values set here differ from the defaults (97 against 92, 2.0 against 1.4), so a clear that
  // skipped one of them would show.
  base.gasKind = 97;
  base.vehicleED = 2.0f;
  base.vehicleID = "A";
  base.clear();
  EXPECT_EQ(base.vehicleType, 0u);
  EXPECT_EQ(base.gasKind, 92);
  EXPECT_EQ(base.vehicleED, 1.4f);
  EXPECT_EQ(base.gasPrice, 8.0f);
  EXPECT_EQ(base.gearBoxKind, 1);
  EXPECT_FALSE(base.vehicleID.has_value());

  DEZUVWarningContent warn;
  warn.warnKind = 17;
  warn.clear();
  EXPECT_EQ(warn.warnKind, 1);
  DEZUVUserSecondaryInfo profile;
  // This flag's cleared state is true, so it has to be false beforehand for the check to mean
  // anything.
  profile.maintainAwoked = false;
  profile.clear();
  EXPECT_TRUE(profile.maintainAwoked);

  // A vehicle's clear keeps its parts and clears them.
  DEZUVVehicleInfo vehicle;
  vehicle.uuid.data1 = 7;
  vehicle.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
  vehicle.baseInfo->gasKind = 95;
  // The second reference keeps the part alive across the clear. Equal pointers afterwards mean the
  // same object was reset in place, so other holders of the part see the defaults too.
  auto keep = vehicle.baseInfo;
  vehicle.clear();
  EXPECT_EQ(vehicle.baseInfo, keep);
  EXPECT_EQ(keep->gasKind, 92);
  EXPECT_EQ(vehicle.uuid.data1, 0u);
  // The part was missing before the clear and stays missing: clear resets parts but does not
  // create them.
  EXPECT_EQ(vehicle.dynaInfo, nullptr);
}

TEST(DEZUVAccountValues, VehicleRoundTripAndCuts) {
  DEZUVVehicleInfo v;
  // The bytes within each field differ from one another, so a swapped or shifted byte shows up in
  // the 16-byte comparison below (4 + 2 + 2 + 8).
  v.uuid = _DEZUVUuid_t{0x11223344u, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  v.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
  v.baseInfo->vehicleType = 0x10203;
  // The record holds whole seconds. The .9 is cut, not rounded: 1600000000.9 is written as
  // 1600000000 and reads back as 1600000000.0.
  v.baseInfo->buyDate = 1600000000.9;
  // Longer than its field on purpose: of 40 letters the record keeps 31, then the terminator. The
  // Bluetooth address below is cut in the same way, from 25 to 19.
  v.baseInfo->vehicleID = std::string(40, 'P');
  v.baseInfo->portraitFilePath = "/work/pic.png";
  v.maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>();
  v.maintainInfo->lastDate = 1500000000;
  v.maintainInfo->distSpan = 5000000;
  v.maintainInfo->isAwoked = true;
  v.dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
  v.dynaInfo->lastPos = {11639747, 3990869};
  v.deviceInfo = std::make_shared<DEZUVVehicleDeviceInfo>();
  v.deviceInfo->btAddr = std::string(25, 'A');
  v.deviceInfo->btName = "OBD";

  tagOLVehicleInfo_t rec;
  DEZUVVehicleInfoToRecord(&v, rec);
  // Compares raw memory, so the object's id and the record's id must keep the same layout, not
  // just equal field values.
  EXPECT_EQ(std::memcmp(&rec.id, &v.uuid, 16), 0);
  EXPECT_EQ(rec.base.buyDate, 1600000000);
  EXPECT_EQ(Units(rec.base.vehicleID), std::u16string(31, u'P'));
  EXPECT_EQ(rec.device.kind, 1);
  EXPECT_EQ(Units(rec.device.bt.address), std::u16string(19, u'A'));
  EXPECT_EQ(rec.maintain.isAwoked, 1);
  EXPECT_EQ(rec.dyna.lastPos.x, 11639747);

  // Read into a vehicle whose parts are all missing: all four are made.
  DEZUVVehicleInfo back;
  DEZUVVehicleInfoFromRecord(rec, back);
  ASSERT_TRUE(back.baseInfo && back.maintainInfo && back.dynaInfo && back.deviceInfo);
  EXPECT_TRUE(back.uuid == v.uuid);
  EXPECT_EQ(back.baseInfo->vehicleType, 0x10203u);
  EXPECT_EQ(back.baseInfo->buyDate, 1600000000.0);
  EXPECT_EQ(back.baseInfo->portraitFilePath, "/work/pic.png");
  EXPECT_EQ(back.maintainInfo->distSpan, 5000000);
  EXPECT_TRUE(back.maintainInfo->isAwoked);
  EXPECT_EQ(back.deviceInfo->btName, "OBD");
  // Parts already there are refilled in place.
  auto base = back.baseInfo;
  // The local reference keeps the first part alive, so a matching address after the second read
  // can only be the same object and not a new one placed in freed memory.
  DEZUVVehicleInfoFromRecord(rec, back);
  EXPECT_EQ(back.baseInfo, base);
}

TEST(DEZUVAccountValues, MissingPartsWriteZeroButTheDeviceIsABluetoothAdapter) {
  DEZUVVehicleInfo v;
  tagOLVehicleInfo_t rec;
  // The fill makes untouched memory visible. A field the writer skipped would read as 0xAB bytes
  // instead of the zeros expected for missing parts.
  std::memset(&rec, 0xAB, sizeof(rec));
  DEZUVVehicleInfoToRecord(&v, rec);
  EXPECT_EQ(rec.device.kind, 1);
  EXPECT_EQ(rec.device.bt.address[0], 0);
  EXPECT_EQ(rec.device.bt.name[0], 0);
  EXPECT_EQ(rec.base.gasKind, 0);
  EXPECT_EQ(rec.base.portraitFilePath[0], 0);

  // A purchase date of 0 is 1970-01-01, not nil; another kind reads the payload.
  rec.device.kind = 3;
  // Only the first unit is set. The text ends after it because the writer left the following unit
  // zero, so the expected name is just X.
  rec.device.bt.name[0] = u'X';
  DEZUVVehicleInfo back;
  DEZUVVehicleInfoFromRecord(rec, back);
  ASSERT_TRUE(back.baseInfo->buyDate.has_value());
  EXPECT_EQ(*back.baseInfo->buyDate, 0.0);
  EXPECT_EQ(back.deviceInfo->btName, "X");
}

// The first of March of a year, at any time of that day, in two time zones.
TEST(DEZUVAccountValues, ProfileDaysBothWays) {
  // POSIX zone strings count westwards, so CST-8 lies eight hours east of UTC. Midnight of 1 March
  // there is still 16:00 UTC on the last day of February, so a conversion that took the UTC day
  // would be a day off.
  for (const char* tz : {"UTC", "CST-8"}) {
    facadetest::ScopedTimeZone zone(tz);
    SCOPED_TRACE(tz);
    // 1965 gives negative seconds. 2000 and 2024 are leap years, where the day before 1 March is
    // 29 February, so a one-day slip lands on a date that only such years have.
    for (int year : {1965, 2000, 2024}) {
      for (int hour : {0, 13, 23}) {
        DEZUVUserSecondaryInfo p;
        // Covers the first second of the day, its middle and its last second (23:59:59). The same
        // day number must come out of each.
        p.birth = LocalTime(year, 3, 1, hour, hour == 23 ? 59 : 0, hour == 23 ? 59 : 0);
        tagOLUserSecondaryInfo_t rec;
        DEZUVUserSecondaryInfoToRecord(&p, rec);
        // A day is stored as year * 10000 + month * 100 + day, so 1 March 2024 is 20240301.
        EXPECT_EQ(rec.birth, year * 10000 + 301);
        EXPECT_EQ(rec.recvDriveCardTime, 0);
        EXPECT_EQ(rec.maintainAwoked, 1);
        DEZUVUserSecondaryInfo back;
        DEZUVUserSecondaryInfoFromRecord(rec, back);
        ASSERT_TRUE(back.birth.has_value());
        // The time of day does not survive the record: a birth at 13:00 comes back as local
        // midnight of that day.
        EXPECT_EQ(*back.birth, LocalTime(year, 3, 1, 0, 0, 0));
      }
    }
  }
}

TEST(DEZUVAccountValues, AStoredDayOfZeroReadsAsNoDate) {
  tagOLUserSecondaryInfo_t rec = {};
  rec.birth = 0;
  rec.recvDriveCardTime = 20100615;
  DEZUVUserSecondaryInfo p;
  // Set beforehand so that the read has to reset the date to nil; leaving the old value in place
  // would fail the check.
  p.birth = 123;
  DEZUVUserSecondaryInfoFromRecord(rec, p);
  EXPECT_FALSE(p.birth.has_value());
  ASSERT_TRUE(p.recvDriveCardTime.has_value());
  // The object starts with true, so this shows that the record's zero really overwrites the
  // default.
  EXPECT_FALSE(p.maintainAwoked);
  // Numbers that are no day at all read as no date too, never as garbage.
  for (int64_t bad : {int64_t{-20100615}, int64_t{615}, int64_t{100000000}, int64_t{INT64_MAX}}) {
    // Split as year, month and day, 615 is 15 June of year 0, and 100000000 is year 10000 with
    // month 0 and day 0. INT64_MAX also catches a value narrowed before it is checked.
    EXPECT_FALSE(DEZUVDateFromDayNumber(bad).has_value()) << bad;
  }
}

TEST(DEZUVAccountValues, ProfileTextsAreCutToTheirFields) {
  DEZUVUserSecondaryInfo p;
  p.nickName = std::string(70, 'n');
  p.email = std::string(40, 'e');
  p.tel = "13800138000";
  p.portraitFilePath = std::string(512, 'x');
  // Left uninitialised, so the terminators that the checks below rely on must come from the
  // writer.
  tagOLUserSecondaryInfo_t rec;
  DEZUVUserSecondaryInfoToRecord(&p, rec);
  EXPECT_EQ(Units(rec.nickName).size(), 63u);
  EXPECT_EQ(Units(rec.email).size(), 31u);
  EXPECT_EQ(Units(rec.tel), u"13800138000");
  // A path that does not fit is dropped whole, unlike the texts above: a shortened path would name
  // a different file.
  EXPECT_EQ(rec.portraitFilePath[0], 0);
}

TEST(DEZUVAccountValues, ScoreStatusCopiesEveryRecord) {
  tagOLUserScoreEncourageRecord_t bonus[2] = {};
  std::u16string t0 = u"Ten days without a hard brake";
  // Copies the 29 units without a terminator. The zero-initialised record supplies it, so the
  // title must stay shorter than its field.
  std::copy(t0.begin(), t0.end(), bonus[0].title);
  bonus[0].score = 15;
  bonus[1].score = 3;
  // The record only points at the bonus array, and the count before the pointer says how many
  // entries may be read.
  tagOLUserEncourageStatusInfo_t rec = {1, 4, 1200, 35000, 7200, 2, bonus};
  DEZUVUserEncourageStatusInfo s;
  DEZUVUserEncourageStatusInfoFromRecord(rec, s);
  EXPECT_TRUE(s.isUpLevel);
  EXPECT_EQ(s.level, 4);
  EXPECT_EQ(s.score, 1200);
  EXPECT_EQ(s.driveDist, 35000);
  EXPECT_EQ(s.driveTime, 7200);
  ASSERT_TRUE(s.encourageRecords);
  ASSERT_EQ(s.encourageRecords->size(), 2u);
  EXPECT_EQ((*s.encourageRecords)[0]->title, "Ten days without a hard brake");
  EXPECT_EQ((*s.encourageRecords)[0]->addScore, 15);
  EXPECT_EQ((*s.encourageRecords)[1]->addScore, 3);

  // No records (a count of 0 or less, or no list) gives an empty array.
  for (tagOLUserEncourageStatusInfo_t none : {tagOLUserEncourageStatusInfo_t{0, 1, 2, 3, 4, 0, bonus},
                                              tagOLUserEncourageStatusInfo_t{0, 1, 2, 3, 4, -3, bonus},
                                              tagOLUserEncourageStatusInfo_t{0, 1, 2, 3, 4, 5, nullptr}}) {
    // The object still holds two records and a raised level from the read above, so the checks
    // also prove that old results are replaced. The last case has a count of 5 with no list, which
    // must not be followed.
    DEZUVUserEncourageStatusInfoFromRecord(none, s);
    ASSERT_TRUE(s.encourageRecords);
    EXPECT_TRUE(s.encourageRecords->empty());
    EXPECT_FALSE(s.isUpLevel);
  }

  DEZUVUserStatusInfo stat;
  DEZUVUserStatusInfoFromRecord(tagOLUserStatInfo_t{3, 900, 1000, 60}, stat);
  EXPECT_EQ(stat.score, 900);
  EXPECT_EQ(stat.driveTime, 60);
}

TEST(DEZUVAccountValues, NotificationPictures) {
  char p0[512] = "/work/notify/1.png";
  char p1[512] = {};
  // These bytes are not UTF-8. The entry becomes an empty string and keeps its place, so three
  // pictures in give three paths out and a picture's index still matches its path.
  char p2[512] = "\xff\xfe bad";
  char* paths[3] = {p0, p1, p2};
  tagOLIFNotify_t rec = {};
  rec.id = 42;
  rec.time = 1700000000;
  // A value other than 1 shows that the flag is read as non-zero and not compared with 1.
  rec.readed = 5;
  rec.picCount = 3;
  rec.picturePaths = paths;
  rec.title[0] = u'T';
  DEZUVNotify n;
  DEZUVNotifyFromRecord(rec, n);
  EXPECT_EQ(n.notifyId, 42u);
  EXPECT_EQ(n.date, 1700000000.0);
  EXPECT_TRUE(n.isReaded);
  EXPECT_EQ(n.title, "T");
  ASSERT_TRUE(n.picFilePaths);
  EXPECT_EQ(*n.picFilePaths, (std::vector<std::string>{"/work/notify/1.png", "", ""}));

  // The same object is read again, so the three paths from before must give way to an empty list,
  // not a missing one.
  rec.picCount = 0;
  DEZUVNotifyFromRecord(rec, n);
  ASSERT_TRUE(n.picFilePaths);
  EXPECT_TRUE(n.picFilePaths->empty());
}

TEST(DEZUVAccountValues, VehicleTypeEntry) {
  tagOLVehicleTypeInfo_t rec = {};
  rec.id = 0x00300000;
  std::u16string name = u"大众";
  // As with the titles, the zeroed record provides the terminator after the two copied units.
  std::copy(name.begin(), name.end(), rec.name);
  std::strcpy(rec.picPath, "/work/vt/3.png");
  DEZUVVehicleType t;
  DEZUVVehicleTypeFromRecord(rec, t);
  EXPECT_EQ(t.typeID, 0x00300000u);
  EXPECT_EQ(t.name, "大众");
  EXPECT_EQ(t.picFilePath, "/work/vt/3.png");
}

}  // namespace
