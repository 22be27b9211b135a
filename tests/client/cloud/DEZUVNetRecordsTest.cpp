// The conversions between the core's records and the cloud's models of
// tours, diagnosis reports and service providers, the models themselves,
// and the paging query of the services.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "client/cloud/ARKeyedArchiver.h"
#include "client/cloud/DEZUVNetGroupRecords.h"
#include "client/cloud/DEZUVNetSampleRecords.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/OBDQueryPath.h"

namespace {

// Seconds since 1970 for 2015-03-01 00:00:00 UTC, the date the texts below are checked against.
constexpr int32_t kMarch2015 = 1425168000;

TEST(NetPageQuery, DatesAreISOTextsPercentEscaped) {
  // The dates are one second apart, so the two texts differ in their last digit of seconds. The
  // colons of the time become %3A, and whole seconds still carry ".000".
  const std::string q = OBDQueryPath::PageQuery(3, 20, DEZUVNetDateOfSeconds(kMarch2015),
                                                DEZUVNetDateOfSeconds(kMarch2015 + 1));
  EXPECT_EQ(q, "?offset=3&limit=20&start=2015-03-01T00%3A00%3A00.000Z&end=2015-03-01T00%3A00%3A01.000Z");
}

TEST(NetPage, CountAndTotal) {
  // The count is the smaller of what arrived and what was wanted: 50 records for 20 wanted give
  // 20, 5 give 5. A wanted number of zero or less gives 0.
  EXPECT_EQ(DEZUVNetPageCount(50, 20), 20);
  EXPECT_EQ(DEZUVNetPageCount(5, 20), 5);
  EXPECT_EQ(DEZUVNetPageCount(5, 0), 0);
  EXPECT_EQ(DEZUVNetPageCount(5, -3), 0);
  // A negative or missing total becomes 0, and one beyond int32, such as 2 to the power 40, is
  // held at 2147483647.
  EXPECT_EQ(DEZUVNetPageTotal(ARNumber(int32_t(-5))), 0);
  EXPECT_EQ(DEZUVNetPageTotal(ARNumber()), 0);
  EXPECT_EQ(DEZUVNetPageTotal(ARNumber(int64_t(1) << 40)), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(DEZUVNetPageTotal(ARNumber(int32_t(25))), 25);
}

TEST(NetTourRecord, ThroughJSONAndBack) {
  tagOLCBNTourInfo_t t;
  // Zeroed as raw memory, padding included, because the records are compared with memcmp at the
  // end.
  std::memset(&t, 0, sizeof(t));
  t.tourId.Data1 = 0x12345678;
  t.tourId.Data4[0] = 0x9A;
  t.startTime = kMarch2015;
  t.endTime = kMarch2015 + 999;
  // Walks the twelve int32 fields that begin at startLon as one array, so it depends on their
  // lying side by side in the record. The values run from -5000 to 7221, all different, so two
  // swapped fields would show.
  int32_t* ints = &t.startLon;
  for (int i = 0; i < 12; ++i) ints[i] = -5000 + i * 1111;  // positions and counts
  // 0.1 has no exact binary form, so this checks that a float comes back bit for bit through the
  // JSON text.
  t.idleFuel = 0.1f;
  t.travelFuel = 2.75f;
  t.accCount = 3, t.decCount = 4, t.fuelCalcKind = 1, t.fuelGrade = 97;
  t.displacement = 1.8f, t.fuelPrice = 6.9f;

  const nlohmann::json json = DEZUVNetTourInfoToModel(t)->JSONDictionary();
  OBDSampleModel read;
  // Dumped and parsed again so that the numbers pass through real text and not just through the
  // values in memory.
  read.InitWithJSONDictionary(nlohmann::json::parse(json.dump()));
  tagOLCBNTourInfo_t back;
  // The filler shows up in memcmp wherever the conversion leaves a byte of the record unset.
  std::memset(&back, 0x5A, sizeof(back));
  DEZUVNetTourInfoFromModel(read, &back);
  EXPECT_EQ(std::memcmp(&back, &t, sizeof(t)), 0);
}

TEST(NetTourRecord, WhatTheModelLacksIsZero) {
  OBDSampleModel m;
  // Only the distance and one half of the start position are given; the filled record below must
  // then hold zeros in place of the filler for the rest.
  m.InitWithJSONDictionary({{"tm", 5}, {"sl", {{"h", 1}}}});
  tagOLCBNTourInfo_t r;
  std::memset(&r, 0x5A, sizeof(r));
  DEZUVNetTourInfoFromModel(m, &r);
  EXPECT_EQ(r.startTime, 0);
  EXPECT_EQ(r.endTime, 0);
  EXPECT_EQ(r.travelDistance, 5);
  EXPECT_EQ(r.startLon, 1);
  EXPECT_EQ(r.startLat, 0);
  EXPECT_EQ(r.fuelPrice, 0.0f);
  const _taguuid_t zero{};
  EXPECT_EQ(std::memcmp(&r.tourId, &zero, sizeof(zero)), 0);

  // Dates lose their fraction; far dates are held to int32.
  OBDDateRangeModel range;
  // 999 milliseconds past the second are dropped, not rounded up.
  range.start = ARDate{int64_t(kMarch2015) * 1000 + 999};
  // 2 to the power 50 milliseconds is about 1.1 million million seconds, far past int32, so the
  // time is held at the maximum.
  range.end = ARDate{int64_t(1) << 50};
  m.dateRange = range;
  DEZUVNetTourInfoFromModel(m, &r);
  EXPECT_EQ(r.startTime, kMarch2015);
  EXPECT_EQ(r.endTime, std::numeric_limits<int32_t>::max());
}

TEST(NetDiagReportRecord, TitleFlagAndTimes) {
  tagOLCBNDiagReport_t r;
  std::memset(&r, 0, sizeof(r));
  // Any non-zero flag counts as passed; the model keeps just true or false.
  r.passed = 7;
  r.inspectTime = kMarch2015;
  for (int i = 0; i < 32; ++i) r.title[i] = u'x';  // fills its array: no terminator
  auto m = DEZUVNetDiagReportToModel(r);
  EXPECT_TRUE(m->IsPassed());
  // Reading stops at the 32 units of the array even though no terminator is found.
  EXPECT_EQ(*m->title, std::string(32, 'x'));
  EXPECT_EQ(m->JSONDictionary()["ts"], "2015-03-01T00:00:00.000Z");

  OBDInspectionReportModel read;
  // The title is longer than its field and the duration has a fraction: 40 characters are cut to
  // 31 plus the terminator, and 12.9 becomes 12.
  read.InitWithJSONDictionary({{"t", std::string(40, 'y')}, {"ms", 12.9}});
  tagOLCBNDiagReport_t back;
  DEZUVNetDiagReportFromModel(read, &back);
  EXPECT_EQ(back.passed, 0);  // no "p"
  EXPECT_EQ(back.elapsed, 12);
  EXPECT_EQ(DEZUVNetTextFromUTF16(back.title, 32), std::string(31, 'y'));
  EXPECT_EQ(back.title[31], 0);
}

TEST(NetText, BoundedCopiesKeepCharactersWhole) {
  char16_t field[4];
  // "ab" and the pair would fill all four units and leave no room for the terminator, so the whole
  // character is dropped. With a single "a" before it, the pair and the terminator fit exactly.
  DEZUVNetTextToUTF16("ab\xF0\x9F\x98\x80", field, 4);  // "ab" and one character of two units
  EXPECT_EQ(DEZUVNetTextFromUTF16(field, 4), "ab");     // the pair does not fit beside the terminator
  DEZUVNetTextToUTF16("a\xF0\x9F\x98\x80", field, 4);
  EXPECT_EQ(DEZUVNetTextFromUTF16(field, 4), "a\xF0\x9F\x98\x80");
  // 0xC3 opens a two-byte character but "(" cannot continue it. The broken byte becomes U+FFFD and
  // the "(" is kept.
  DEZUVNetTextToUTF16("\xC3(", field, 4);  // malformed
  EXPECT_EQ(DEZUVNetTextFromUTF16(field, 4), "\xEF\xBF\xBD(");
  // Half of a surrogate pair with no partner also becomes U+FFFD, and the text after it is still
  // read.
  const char16_t lone[] = {0xD800, u'z', 0};
  EXPECT_EQ(DEZUVNetTextFromUTF16(lone, 3), "\xEF\xBF\xBDz");
}

TEST(NetSPRecords, DegreesInDoubleTowardZeroHeldToInt32) {
  struct Case {
    // The record holds degrees times 100000: 116.5 gives 11650000. The fraction is cut toward
    // zero, so -0.000019 is -1.9 and becomes -1, while 30000 degrees would be 3000000000 and is
    // held at the int32 maximum.
    double degrees;
    int32_t value;
  } cases[] = {
      {116.5, 11650000},     {39.25, 3925000},    {116.00001, 11600001},  // single precision gave 11600000
      {-0.000019, -1},       {30000.0, std::numeric_limits<int32_t>::max()},
      {-30000.0, std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(DEZUVNetDegreesToRecord(ARNumber(c.degrees)), c.value);
  }
  // A whole number is read as degrees like any other, and a missing one gives 0.
  EXPECT_EQ(DEZUVNetDegreesToRecord(ARNumber(int32_t(116))), 11600000);
  EXPECT_EQ(DEZUVNetDegreesToRecord(ARNumber()), 0);
}

TEST(NetSPRecords, MileageBothWays) {
  struct Case {
    // Metres become whole kilometres toward zero: -1500 gives -1 and 12345.9 gives 12. 3e12 metres
    // are 3000000000 km, beyond int32, and are held at its limit.
    nlohmann::json metres;
    int32_t km;
  } cases[] = {
      {12345678, 12345}, {-1500, -1}, {12345.9, 12}, {3e12, std::numeric_limits<int32_t>::max()},
      {-3e12, std::numeric_limits<int32_t>::min()}, {int64_t(1) << 62, std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres.dump());
    OBDAppointmentModel m;
    m.InitWithJSONDictionary({{"m", c.metres}});
    tagOLCBNSPMaintainSession_t r;
    DEZUVNetMaintainSessionFromModel(m, &r);
    EXPECT_EQ(r.mileage, c.km);
    EXPECT_EQ(r.state[0], 0);  // a model as filed has no status
  }
  tagOLCBNSPMaintainSession_t r;
  std::memset(&r, 0, sizeof(r));
  r.mileage = 12345;
  EXPECT_EQ(DEZUVNetMaintainSessionToModel(r)->JSONDictionary()["m"], 12345000);
  // The largest mileage times 1000 is 2147483647000, so the product must be made in 64 bits.
  r.mileage = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(DEZUVNetRepairSessionToModel(r)->JSONDictionary()["m"], int64_t(2147483647) * 1000);
}

TEST(NetSPRecords, GroupTextsAreCutAndArraysFollowTheModel) {
  OBDSPModel m;
  // Each text is longer than its field or carries a CR LF, which is read as a single LF. The
  // services value has all 32 bits set and would turn negative in a signed field.
  m.InitWithJSONDictionary({{"n", std::string(70, 'N')},
                            {"a", "line1\r\nline2"},
                            {"s", 4294967295u},
                            {"o", {{{"n", std::string(40, 'h')}, {"p", "1"}}, {{"n", "b"}}}},
                            {"w", {{{"d", std::string(600, 'd')}, {"a", "AV"}}}}});
  tagOLCBNSPGroup_t g;
  DEZUVNetSPGroupFromModel(m, &g);
  EXPECT_EQ(DEZUVNetTextFromUTF16(g.name, 64), std::string(63, 'N'));
  EXPECT_EQ(DEZUVNetTextFromUTF16(g.address, 128), "line1\nline2");
  EXPECT_EQ(g.services, 4294967295u);
  ASSERT_EQ(g.hotlineCount, 2);
  EXPECT_EQ(DEZUVNetTextFromUTF16(g.hotlines[0].name, 32), std::string(31, 'h'));
  EXPECT_EQ(DEZUVNetTextFromUTF16(g.hotlines[1].name, 32), "b");
  ASSERT_EQ(g.memberCount, 1);
  EXPECT_EQ(DEZUVNetTextFromUTF16(g.members[0].desc, 512), std::string(511, 'd'));
  EXPECT_EQ(DEZUVNetTextFromUTF16(g.members[0].portraitName, 64), "AV");
  // The two arrays belong to the record, so it must be released after use; the pointer is null
  // afterwards and g can be filled again below.
  DEZUVNetSPGroupRelease(&g);
  EXPECT_EQ(g.hotlines, nullptr);

  OBDSPModel bare;
  bare.InitWithJSONDictionary({{"i", 3}});
  // An absent array stays absent in the model, so it is not written back as an empty one; in the
  // record it is a count of 0.
  EXPECT_FALSE(bare.hotlines.has_value());
  EXPECT_EQ(bare.JSONDictionary(), (nlohmann::json{{"i", 3}}));
  DEZUVNetSPGroupFromModel(bare, &g);
  EXPECT_EQ(g.hotlineCount, 0);
  EXPECT_EQ(g.memberCount, 0);
  DEZUVNetSPGroupRelease(&g);
}

TEST(NetSPRecords, BulletinPicturesInOrder) {
  OBDSPProclamationModel m;
  // The half second is dropped. The list holds a number between two texts to check that it keeps
  // its place as an empty name and does not shift the third picture.
  m.InitWithJSONDictionary({{"ts", "2015-03-01T00:00:01.500Z"},
                            {"c", std::string(600, 'c')},
                            {"is", {"A", 5, std::string(70, 'p')}}});
  tagOLCBNSPBulletin_t b;
  DEZUVNetSPBulletinFromModel(m, &b);
  EXPECT_EQ(b.publishTime, kMarch2015 + 1);
  EXPECT_EQ(DEZUVNetTextFromUTF16(b.content, 512), std::string(511, 'c'));
  ASSERT_EQ(b.pictureCount, 3);
  EXPECT_EQ(DEZUVNetTextFromUTF16(b.pictures[0], 64), "A");
  EXPECT_EQ(DEZUVNetTextFromUTF16(b.pictures[1], 64), "");  // not a text
  EXPECT_EQ(DEZUVNetTextFromUTF16(b.pictures[2], 64), std::string(63, 'p'));
  DEZUVNetSPBulletinRelease(&b);
  EXPECT_EQ(b.pictures, nullptr);
}

TEST(NetSPRecords, ListedItemsCarryTheirStatus) {
  struct Case {
    // Only the confirmed flag decides the text: 1 and true read as confirmed, 0 and a missing flag
    // as waiting. Both kinds of listed item must agree on this.
    nlohmann::json item;
    const char* state;
  } cases[] = {
      {{{"c", 1}}, "已确认"}, {{{"c", 0}}, "等待确认"}, {nlohmann::json::object(), "等待确认"}, {{{"c", true}}, "已确认"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item.dump());
    OBDAppointmentInfo a;
    a.InitWithJSONDictionary(c.item);
    tagOLCBNSPMaintainSession_t r;
    DEZUVNetMaintainSessionFromModel(a, &r);
    EXPECT_EQ(DEZUVNetTextFromUTF16(r.state, 64), c.state);
    OBDRescueRequestInfo q;
    q.InitWithJSONDictionary(c.item);
    tagOLCBNSPSuccorSession_t s;
    DEZUVNetSuccorSessionFromModel(q, &s);
    EXPECT_EQ(DEZUVNetTextFromUTF16(s.state, 64), c.state);
  }
}

TEST(NetSPModels, RescueRequestCarriesItsBaseKeysAndArchives) {
  tagOLCBNSPSuccorSession_t r;
  std::memset(&r, 0, sizeof(r));
  r.time = kMarch2015;
  r.succorType = 1;
  r.longitude = 5;
  DEZUVNetTextToUTF16("p", r.contact, 64);
  const nlohmann::json json = DEZUVNetSuccorSessionToModel(r)->JSONDictionary();
  // Empty texts and zeros are written out, not skipped. The mileage has no key here although the
  // model has the property, since the whole object is compared and an extra key would fail.
  EXPECT_EQ(json, (nlohmann::json{{"a", "2015-03-01T00:00:00.000Z"}, {"n", "p"}, {"p", ""}, {"r", ""}, {"l", ""},
                                  {"t", 1}, {"h", 5}, {"v", 0}}));
  // The order of the names is compared as well as the names.
  EXPECT_EQ(OBDRescueRequestModel::ClassInfo().PropertyNames(),
            (std::vector<std::string>{"appointTime", "contactPerson", "contactPhone", "currentMileage", "remarks", "type",
                                      "longitude", "latitude", "location"}));

  OBDSPWaiterModel w;
  w.InitWithJSONDictionary({{"n", "n"}, {"p", "p"}, {"d", "d\r\nx"}, {"a", "a"}});
  nlohmann::json archive;
  // Archiving is a second way in and out beside the JSON dictionary; comparing the dictionaries
  // shows that it loses nothing. The CR LF was already turned into LF when the JSON was read.
  w.EncodeWithCoder(archive);
  OBDSPWaiterModel back;
  back.InitWithCoder(archive);
  EXPECT_EQ(back.JSONDictionary(), w.JSONDictionary());
  EXPECT_EQ(*back.desc, "d\nx");
}

}  // namespace
