// The record conversions of the user and vehicle entries: the edge cases of
// each field, days in the local calendar of two zones, and the numbers of
// an answer kept within the record's fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "client/cloud/ARDateHelper.h"
#include "client/cloud/DEZUVNetEncourageStatus.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUserRecords.h"
#include "client/cloud/DEZUVNetVehicleRecords.h"
#include "client/cloud/DEZUVNetUuid.h"

namespace {
// Runs the test body in the given time zone and restores the one before.
class ScopedZone {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may go stale once
  // the environment changes. tzset then makes the C library take up the new zone.
  explicit ScopedZone(const char* zone) {
    const char* old = getenv("TZ");
    if (old != nullptr) m_old = old;
    m_had = old != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Runs also when an ASSERT leaves the test early, so a failed case can't pass its zone on to the
  // next test.
  ~ScopedZone() {
    if (m_had) {
      setenv("TZ", m_old.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string m_old;
  // Keeps a TZ that was unset apart from one set to an empty text: the first has to be removed
  // again, not set to "".
  bool m_had = false;
};

std::u16string Units(size_t n, char16_t c) { return std::u16string(n, c); }

// Zeroes the array and copies at most N units. A text of N or more units leaves no terminator,
// which is how a record with a full field is built.
template <size_t N>
void Put(char16_t (&field)[N], const std::u16string& text) {
  std::fill(field, field + N, 0);
  std::copy(text.begin(), text.begin() + std::min(text.size(), N), field);
}

// Fills a model straight from a parsed dictionary, without the byte decoder. Malformed text throws
// from parse, so the callers have to pass valid JSON.
template <class M>
M Read(const std::string& json) {
  M model;
  model.InitWithJSONDictionary(nlohmann::json::parse(json));
  return model;
}

// One zone at UTC and one east of it, where local midnight falls on the UTC day before. A
// conversion that mixes the two calendars shows up as a day off by one.
const char* const kZones[] = {"UTC", "Asia/Shanghai"};
}  // namespace

TEST(DEZUVNetUserRecordsTest, DaysUseTheLocalCalendarInEveryZone) {
  for (const char* zone : kZones) {
    ScopedZone scoped(zone);
    SCOPED_TRACE(zone);
    for (int64_t year : {1970, 1990, 2000, 2024, 2100}) {
      // Gives 1 March, for instance 1970 * 10000 + 301 = 19700301. The day after February's end
      // shifts if the leap rule is wrong: 2000 and 2024 are leap years, 2100 is not.
      const int64_t day = year * 10000 + 301;
      const std::optional<ARDate> date = DEZUVNetDayToDate(day);
      ASSERT_TRUE(date.has_value()) << day;
      EXPECT_EQ(DEZUVNetDayFromDate(date), day);
    }
    // The instant is the local midnight: the text sent differs by zone.
    const std::string sent = ARDateHelper::ISODateInMsecStringWithDate(*DEZUVNetDayToDate(19900301));
    // Shanghai is eight hours ahead on this date, so its midnight is 16:00 UTC on 28 February.
    // China kept summer time in the middle of 1990, so a day from those months would need another
    // expected text.
    EXPECT_EQ(sent, std::string(zone) == "UTC" ? "1990-03-01T00:00:00.000Z" : "1990-02-28T16:00:00.000Z");
    // A day the service sends at its UTC midnight is the same day in both zones.
    EXPECT_EQ(DEZUVNetDayFromDate(ARDateHelper::DateWithISODateInMsecString("1990-03-01T00:00:00.000Z")), 19900301);

    tagOLCBNUserInfo_t info = {};
    info.birthday = 19900301;
    info.licenceDate = 20100615;
    const OBDOwnerModel model = DEZUVNetUserInfoToModel(&info);
    tagOLCBNUserInfo_t back;
    DEZUVNetUserInfoFromModel(&model, &back);
    EXPECT_EQ(back.birthday, 19900301);
    EXPECT_EQ(back.licenceDate, 20100615);
  }
  // No day: 0, negative, or no real date.
  for (int64_t day : {int64_t{0}, int64_t{-19900301}, int64_t{19901301}, int64_t{19900230}, int64_t{20230229},
                      int64_t{9223372036854775807}}) {
    // Month 13, 30 February and 29 February of a common year must not roll over into a
    // neighbouring date, as mktime would let them. The largest int64 ends in 5807, so its month
    // would be 58.
    EXPECT_FALSE(DEZUVNetDayToDate(day).has_value()) << day;
  }
  EXPECT_TRUE(DEZUVNetDayToDate(20240229).has_value());
  EXPECT_EQ(DEZUVNetDayFromDate(std::nullopt), 0);
}

TEST(DEZUVNetUserRecordsTest, UserInfoFields) {
  ScopedZone scoped("UTC");
  tagOLCBNUserInfo_t info = {};
  Put(info.nickname, Units(64, u'n'));  // fills its array: no terminator
  Put(info.email, u"a@b.c");
  info.gender = 3;
  info.maintainReminder = 7;
  OBDOwnerModel model = DEZUVNetUserInfoToModel(&info);
  nlohmann::json sent = model.JSONDictionary();
  EXPECT_EQ(sent["g"], 0);  // gender 3 goes as 0
  EXPECT_EQ(sent["r"], true);
  EXPECT_EQ(sent["n"].get<std::string>().size(), 64u);
  EXPECT_FALSE(sent.contains("b"));
  EXPECT_FALSE(sent.contains("d"));

  model = Read<OBDOwnerModel>(R"({"n":")" + std::string(70, 'x') + R"(","g":2,"e":"mail","p":"123","a":"AV"})");
  tagOLCBNUserInfo_t back;
  DEZUVNetUserInfoFromModel(&model, &back);
  EXPECT_EQ(std::u16string(back.nickname), Units(63, u'x'));  // 70 characters keep 63 and a zero
  EXPECT_EQ(back.gender, 2);
  EXPECT_EQ(std::u16string(back.portraitName), u"AV");
  // Zero, the out-of-range 5, a string and a missing key end up as 0. back still holds 2 from
  // above, so the first pass also proves that the field is overwritten.
  for (const char* json : {R"({"g":0})", R"({"g":5})", R"({"g":"1"})", R"({})"}) {
    model = Read<OBDOwnerModel>(json);
    DEZUVNetUserInfoFromModel(&model, &back);
    EXPECT_EQ(back.gender, 0) << json;
  }

  // An empty password goes as an empty text, not as a digest and not as a missing key. A null
  // pointer, checked last, yields no text at all.
  tagOLCBNUserAccount_t account = {};
  Put(account.account, u"Tessa");
  Put(account.password, u"");
  const OBDLogonModel logon = DEZUVNetLogonInfoToModel(&account);
  EXPECT_EQ(logon.JSONDictionary(), nlohmann::json({{"n", "Tessa"}, {"p", ""}}));
  EXPECT_FALSE(DEZUVNetPasswordText(nullptr).has_value());
}

TEST(DEZUVNetUserRecordsTest, VehicleParts) {
  ScopedZone scoped("UTC");
  tagOLCBNVehicleInfo_t vehicle = {};
  vehicle.base.vehicleId = DEZUVNetStringToUuid("0123456789ABCDEF0123456789ABCDEF");
  // As a double 1.6f is about 1.60000002, which would not equal the parsed 1.6 below, so the
  // conversion has to go by the float's short decimal form.
  vehicle.base.displacement = 1.6f;
  vehicle.base.fuelPrice = -1.0f;
  vehicle.base.transmissionType = 255;
  // Sent in whole thousands: 5999 / 1000 = 5, and the rest is dropped. Read back, 5 becomes 5000,
  // so a round trip can lose up to 999.
  vehicle.maintain.intervalDistance = 5999;
  vehicle.maintain.intervalTime = 15552000;
  // Filled by position: travel time, travel distance, odometer, longitude, latitude. Reordering
  // the struct's members would silently shift these values.
  vehicle.dyna = {3600, 120, 45000, 11650000, 3925000};
  vehicle.device.kind = 2;
  const nlohmann::json sent = DEZUVNetVehicleInfoToModel(&vehicle).JSONDictionary();
  // Zeros and a price not above 0 leave their keys out; the float goes as written.
  EXPECT_EQ(sent["f"], nlohmann::json::parse(
                           R"({"id":"0123456789ABCDEF0123456789ABCDEF","vn":"","en":"","dm":1.6,"tt":255,"a":""})"));
  EXPECT_EQ(sent["m"], nlohmann::json::parse(R"({"m":0,"mt":6,"mm":5,"r":false})"));
  EXPECT_EQ(sent["d"], nlohmann::json::parse(R"({"m":45000,"t":{"m":120,"t":3600},"l":{"h":11650000,"v":3925000}})"));
  EXPECT_EQ(sent["b"], nlohmann::json::object());  // a kind-2 device goes as an empty binding
  EXPECT_FALSE(sent.contains("s"));

  vehicle.base.vehicleType = 12;
  vehicle.base.fuelGrade = 93;
  vehicle.base.fuelPrice = 7.25f;
  vehicle.base.purchaseDate = 1398931200;
  const nlohmann::json all = DEZUVNetVehicleBaseInfoToModel(&vehicle.base).JSONDictionary();
  EXPECT_EQ(all["t"], 12);
  EXPECT_EQ(all["fn"], 93);
  EXPECT_EQ(all["fp"], 7.25);
  EXPECT_EQ(all["pd"], "2014-05-01T08:00:00.000Z");

  const OBDVehicleModel model = Read<OBDVehicleModel>(
      R"({"f":{"id":"0123456789abcdef0123456789ABCDEF","vn":")" + std::string(40, 'P') +
      R"(","pd":"2014-05-01T08:00:00.000Z","dm":2.0,"fp":6.5,"t":3},)"
      R"("m":{"mt":6,"mm":5,"r":true,"d":"2014-05-01T08:00:00.000Z","m":12000},)"
      R"("d":{"m":1,"t":{"m":2,"t":3},"l":{"h":4,"v":5}},"b":{"t":2,"p":"AA:BB","n":"OBD"}})");
  tagOLCBNVehicleInfo_t back;
  DEZUVNetVehicleInfoFromModel(&model, &back);
  EXPECT_EQ(DEZUVNetUuidToString(&back.base.vehicleId), "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(std::u16string(back.base.plateNumber), Units(31, u'P'));  // 40 characters keep 31
  EXPECT_EQ(back.base.purchaseDate, 1398931200);
  EXPECT_EQ(back.base.vehicleType, 3);
  EXPECT_FLOAT_EQ(back.base.fuelPrice, 6.5f);
  EXPECT_EQ(back.maintain.intervalTime, 15552000);  // 6 x 30 days
  EXPECT_EQ(back.maintain.intervalDistance, 5000);
  EXPECT_EQ(back.maintain.lastMaintainDate, 1398931200);
  EXPECT_EQ(back.maintain.lastMaintainMileage, 12000);
  EXPECT_EQ(back.maintain.reminderOn, 1);
  EXPECT_EQ(back.dyna.odometer, 1);
  EXPECT_EQ(back.dyna.travelDistance, 2);
  EXPECT_EQ(back.dyna.travelTime, 3);
  EXPECT_EQ(back.dyna.longitude, 4);
  EXPECT_EQ(back.dyna.latitude, 5);
  const tagOLCBNVehicleDeviceInfo_t zero = {};
  // memcmp looks at the whole struct, so the conversion has to clear the payload too and not just
  // set kind to 0; back started out uninitialised.
  EXPECT_EQ(memcmp(&back.device, &zero, sizeof(zero)), 0);  // a type-2 binding: all zero

  OBDVehicleDeviceBindingModel bt = Read<OBDVehicleDeviceBindingModel>(
      R"({"t":1,"p":")" + std::string(25, 'A') + R"(","n":")" + std::string(40, 'N') + R"("})");
  tagOLCBNVehicleDeviceInfo_t device;
  DEZUVNetVehicleDeviceInfoFromModel(&bt, &device);
  EXPECT_EQ(device.kind, 1);
  EXPECT_EQ(std::u16string(device.payload.bt.address), Units(19, u'A'));
  EXPECT_EQ(std::u16string(device.payload.bt.name), Units(31, u'N'));
  EXPECT_EQ(DEZUVNetVehicleDeviceInfoToModel(&device).JSONDictionary(),
            nlohmann::json({{"t", 1}, {"p", std::string(19, 'A')}, {"n", std::string(31, 'N')}}));
}

TEST(DEZUVNetUserRecordsTest, ServiceNumbersStayWithinTheFields) {
  struct Case {
    const char* json;
    int32_t distance;
    int32_t time;
  };
  const int32_t kMax = std::numeric_limits<int32_t>::max();
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  // Distances are multiplied by 1000 and months by 2592000 seconds. 2147483 * 1000 fits an int32
  // and 2147484 * 1000 does not; 828 * 2592000 = 2146176000 fits and 829 * 2592000 = 2148768000
  // does not. Fractions are cut before multiplying, so 5.9 gives 5000 and not 5900, and true
  // counts as 1.
  const Case cases[] = {
      {R"({"mm":5,"mt":6})", 5000, 15552000},
      {R"({"mm":2147483,"mt":828})", 2147483000, 2146176000},
      {R"({"mm":2147484,"mt":829})", kMax, kMax},  // one more overflows: saturated
      {R"({"mm":-2147484,"mt":-829})", kMin, kMin},
      {R"({"mm":9223372036854775807,"mt":18446744073709551615})", kMax, kMax},
      {R"({"mm":1e300,"mt":-1e300})", kMax, kMin},
      {R"({"mm":"5","mt":null})", 0, 0},  // not a number: 0
      {R"({"mm":5.9,"mt":true})", 5000, 2592000},
  };
  for (const Case& c : cases) {
    const OBDVehicleMaintenanceModel model = Read<OBDVehicleMaintenanceModel>(c.json);
    tagOLCBNVehicleMaintainInfo_t maintain;
    DEZUVNetVehicleMaintainInfoFromModel(&model, &maintain);
    EXPECT_EQ(maintain.intervalDistance, c.distance) << c.json;
    EXPECT_EQ(maintain.intervalTime, c.time) << c.json;
  }
  tagOLCBNVehicleBaseInfo_t base;
  const OBDVehicleFundamentalModel huge = Read<OBDVehicleFundamentalModel>(R"({"dm":1e300,"fp":-1e300,"t":1e20})");
  DEZUVNetVehicleBaseInfoFromModel(&huge, &base);
  EXPECT_EQ(base.vehicleType, kMax);
  // 1e300 is beyond a float's range. Only the sign is checked, so both infinity and the largest
  // float would pass.
  EXPECT_GT(base.displacement, 0.0f);
  EXPECT_LT(base.fuelPrice, 0.0f);
}

TEST(DEZUVNetUserRecordsTest, ScoreStatus) {
  const OBDOwnerScoreModel score = Read<OBDOwnerScoreModel>(
      R"({"u":true,"l":3,"p":250,"m":99999999999,"t":7200,"st":"2014-05-01T08:00:00.000Z",)"
      R"("b":[{"n":")" + std::string(70, 'B') + R"(","p":10},{"p":5}]})");
  const DEZUVNetEncourageStatus status(&score);
  const tagOLUserEncourageStatusInfo_t* info = status.Info();
  EXPECT_EQ(info->isUpLevel, 1);
  EXPECT_EQ(info->level, 3);
  EXPECT_EQ(info->score, 250);
  EXPECT_EQ(info->driveDist, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(info->driveTime, 7200);
  ASSERT_EQ(info->recordCount, 2);
  EXPECT_EQ(std::u16string(info->records[0].title), Units(63, u'B'));
  EXPECT_EQ(info->records[0].score, 10);
  EXPECT_EQ(info->records[1].title[0], 0);
  EXPECT_EQ(info->records[1].score, 5);
  EXPECT_EQ(DEZUVNetSyncTimeFromModel(&score), 1398931200);

  // A missing list and an empty one look the same in the record: count 0 and a null pointer. A
  // caller must go by recordCount before touching records.
  for (const char* json : {R"({"l":1})", R"({"l":1,"b":[]})"}) {
    const OBDOwnerScoreModel none = Read<OBDOwnerScoreModel>(json);
    const DEZUVNetEncourageStatus empty(&none);
    EXPECT_EQ(empty.Info()->recordCount, 0) << json;
    EXPECT_EQ(empty.Info()->records, nullptr) << json;
    EXPECT_EQ(DEZUVNetSyncTimeFromModel(&none), 0) << json;
  }
  const DEZUVNetEncourageStatus zero(nullptr);
  const tagOLUserEncourageStatusInfo_t zeroed = {};
  EXPECT_EQ(memcmp(zero.Info(), &zeroed, sizeof(zeroed)), 0);
}

TEST(DEZUVNetUserRecordsTest, Texts) {
  // A pair is never cut in half; bad UTF-8 and lone surrogates become U+FFFD.
  char16_t field[4];
  // Four units leave room for three and a zero. After "ab" one is free, but the emoji needs a
  // pair, so it is dropped whole.
  DEZUVNetTextToUTF16("ab\xF0\x9F\x98\x80", field, 4);
  EXPECT_EQ(std::u16string(field), u"ab");
  DEZUVNetTextToUTF16("a\xFF", field, 4);
  EXPECT_EQ(std::u16string(field), u"a\uFFFD");
  const char16_t lone[] = {u'x', 0xD800, u'y', 0};
  // 8 is an upper limit, not the length: the text ends at its zero after three units. The bytes EF
  // BF BD are U+FFFD in UTF-8.
  EXPECT_EQ(DEZUVNetTextFromUTF16(lone, 8), "x\xEF\xBF\xBDy");
  EXPECT_EQ(DEZUVNetTextFromUTF16(u"\U0001F600", 8), "\xF0\x9F\x98\x80");
  EXPECT_EQ(DEZUVNetTextFromUTF16(nullptr, 8), "");
  // A path that is too long turns into an empty text instead of being cut as the record fields
  // are; a shortened path would name something else.
  EXPECT_EQ(DEZUVNetPathText(std::string(511, 'p').c_str()).size(), 511u);
  EXPECT_EQ(DEZUVNetPathText(std::string(512, 'p').c_str()), "");
}
