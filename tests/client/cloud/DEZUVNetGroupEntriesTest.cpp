// The service-provider entries (54-64) against the loopback service: the
// vehicle's provider, bulletins, filing and listing appointments and rescue
// requests, with their conversions and log lines.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetSinkGroup.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/OBDSPModel.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tests/client/cloud/DEZUVNetSimFixture.h"
#include "tools/cloud_sim/CCloudSimPaging.h"
#include "tools/cloud_sim/CCloudSimProviderStore.h"

namespace {

// The process's peak resident size so far.
long PeakKiB() {
  // The peak only ever rises. The difference of two readings shows how far the process went beyond
  // its earlier maximum, and stays 0 for memory that fits below it. Linux gives the value in KiB.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

constexpr int32_t kMarch2015 = 1425168000;  // 2015-03-01 00:00:00 UTC

// Widened before the multiplication: 1425168000 * 1000 milliseconds does not fit in 32 bits.
std::string Date(int32_t seconds) { return CCloudSimPage::FormatDate(int64_t(seconds) * 1000); }

// What a completion handed over, copied while it ran.
struct Group {
  // Coordinates are whole numbers in units of 1/100000 degree, as in the record: 116.5 degrees is
  // 11650000.
  int32_t id = 0, type = 0, lon = 0, lat = 0;
  uint32_t services = 0;
  std::string name, address, logo;
  // One joined text per entry, "name/phone" for hotlines and "name/description/portrait" for
  // staff, so that a whole list is compared at once.
  std::vector<std::string> hotlines, members;
};

// Puts a provider store behind the simulated service and gives the tests one vehicle to ask about.
// The store is installed before the service is started, so that its answers are in place for the
// first request. Tests set up the store, call an entry, then look at the completion, the requests
// received and the log.
class GroupEntries : public DEZUVNetSimFixture {
 protected:
  void SetUp() override {
    store = CCloudSimProviderStore::Install(sim);
    StartSim();
    // Marks both ends of the id, so a conversion that lost or swapped a part would ask for a
    // vehicle the store does not know.
    vehicle.Data1 = 0xBEEF;
    vehicle.Data4[7] = 1;
  }
  // Runs the entry and waits for its completion, then returns the copy and puts the code in *code.
  // The texts are copied inside the callback, as the record is the entry's and need not outlast
  // it. Without a record the Group stays empty.
  Group SearchGroup(int* code) {
    DEZUVNetRecorder<OLCBNNetSearchMyGroupsDone_t> rec;
    Group g;
    rec.OnDone([&](int, const tagOLCBNSPGroup_t* r) {
      // No data and failures complete with a null record; the tests then look at the code.
      if (r == nullptr) return;
      g.id = r->providerId, g.type = r->providerType, g.lon = r->longitude, g.lat = r->latitude;
      g.services = r->services;
      g.name = DEZUVNetTextFromUTF16(r->name, 64);
      g.address = DEZUVNetTextFromUTF16(r->address, 128);
      g.logo = DEZUVNetTextFromUTF16(r->logoName, 64);
      for (int i = 0; i < r->hotlineCount; ++i)
        g.hotlines.push_back(DEZUVNetTextFromUTF16(r->hotlines[i].name, 32) + "/" +
                             DEZUVNetTextFromUTF16(r->hotlines[i].phone, 32));
      for (int i = 0; i < r->memberCount; ++i)
        g.members.push_back(DEZUVNetTextFromUTF16(r->members[i].name, 64) + "/" +
                            DEZUVNetTextFromUTF16(r->members[i].desc, 512) + "/" +
                            DEZUVNetTextFromUTF16(r->members[i].portraitName, 64));
    });
    DEZUVNetSearchMyGroups(rec.Context(), u"ignored", &vehicle, rec.Done());
    // The callback writes to g by reference, so the wait has to come before g is returned.
    EXPECT_TRUE(rec.Wait());
    *code = rec.Code();
    return g;
  }
  std::shared_ptr<CCloudSimProviderStore> store;
  _taguuid_t vehicle{};
  // The text that stands for the vehicle in request paths and as the key in the store; both use
  // the entries' own conversion.
  std::string VehicleText() const { return DEZUVNetUuidToString(&vehicle); }
};

TEST_F(GroupEntries, TheFirstProviderOfTheVehicle) {
  nlohmann::json second = CCloudSimProviderStore::DefaultProvider();
  second["i"] = 8;
  second["n"] = "second";
  // Two providers are listed, and the one with id 7 comes first. The entry hands over that one
  // alone, so the second with id 8 must not show up.
  store->SetProviders(VehicleText(), {CCloudSimProviderStore::DefaultProvider(), second});
  int code = 0;
  const Group g = SearchGroup(&code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(g.id, 7);
  EXPECT_EQ(g.type, 1);
  // The service sends degrees and the record holds them times 100000: 116.5 becomes 11650000 and
  // 39.25 becomes 3925000.
  EXPECT_EQ(g.lon, 11650000);  // 116.5
  EXPECT_EQ(g.lat, 3925000);   // 39.25
  EXPECT_EQ(g.services, 3u);
  EXPECT_EQ(g.name, "城东汽车服务中心");
  EXPECT_EQ(g.logo, "LOGO7");
  EXPECT_EQ(g.hotlines, (std::vector<std::string>{"救援/400-800-1234"}));
  EXPECT_EQ(g.members, (std::vector<std::string>{"王师傅/服务顾问/AV71"}));
  EXPECT_EQ(Received("sps/" + VehicleText()).size(), 1u);
  EXPECT_EQ(LogOf("SearchMyGroups", 2), (std::vector<std::string>{"OBDService::SearchMyGroups Begin",
                                                                   "OBDService::SearchMyGroups Suc"}));
}

// Separates three outcomes that a caller handles differently: an empty list (-17), a provider with
// almost nothing set (0), and a failed request (the mapped code).
TEST_F(GroupEntries, NoProviderIsNoDataAndAFailureIsFail1) {
  store->SetProviders(VehicleText(), {});
  int code = 0;
  SearchGroup(&code);
  EXPECT_EQ(code, -17);
  // The request itself succeeded, so "Suc" is logged first and "No Data" follows as a second line.
  EXPECT_EQ(LogOf("SearchMyGroups", 3),
            (std::vector<std::string>{"OBDService::SearchMyGroups Begin", "OBDService::SearchMyGroups Suc",
                                      "OBDService::SearchMyGroups No Data"}));

  nlohmann::json bare = {{"i", 9}};  // no hotlines, no staff
  store->SetProviders(VehicleText(), {bare});
  const Group g = SearchGroup(&code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(g.hotlines.empty());
  EXPECT_TRUE(g.members.empty());

  // The service answers with status 500 and a text holding the password phrase, so the code comes
  // from the text and not from the status.
  sim.ScriptFault(CCloudSimFault::Status("sps/", 500, "密码错误"));
  SearchGroup(&code);
  EXPECT_EQ(code, -24);
  // Seven lines by now: three from the search without data, two from the bare provider and two
  // from this failure.
  EXPECT_EQ(LogOf("SearchMyGroups", 7).back(), "OBDService::SearchMyGroups Fail1");
}

TEST_F(GroupEntries, BulletinsWithTheirPictures) {
  for (int k = 0; k < 3; ++k) {
    // The three bulletins are one minute apart, k = 0 to 2, so their times tell them apart and
    // show the order they come in.
    store->AddBulletin(7, {{"ts", Date(kMarch2015 + k * 60)},
                           {"t", "通知" + std::to_string(k)},
                           {"c", "第一行\r\n第二行"},
                           {"is", nlohmann::json::array({"P1", "P2", "P3"})}});
  }
  DEZUVNetRecorder<OLCBNNetGroupGetBulletinsDone_t> rec;
  int total = -1;
  std::vector<std::pair<int32_t, std::vector<std::string>>> got;
  std::string content;
  rec.OnDone([&](int, int t, int n, const tagOLCBNSPBulletin_t* b) {
    total = t;
    for (int i = 0; i < n; ++i) {
      std::vector<std::string> pics;
      // Pictures are read inside the callback, up to the record's own pictureCount.
      for (int p = 0; p < b[i].pictureCount; ++p) pics.push_back(DEZUVNetTextFromUTF16(b[i].pictures[p], 64));
      got.emplace_back(b[i].publishTime, pics);
      content = DEZUVNetTextFromUTF16(b[i].content, 512);
    }
  });
  // Asks provider 7 for at most 2 bulletins from offset 0 within one hour. All three lie in that
  // hour, which is why the total is 3 while two are handed over.
  DEZUVNetGroupGetBulletins(rec.Context(), 7, 0, 2, kMarch2015, kMarch2015 + 3600, rec.Done());
  ASSERT_TRUE(rec.Wait());
  EXPECT_EQ(rec.Code(), 0);
  EXPECT_EQ(total, 3);
  ASSERT_EQ(got.size(), 2u);
  // The bulletin with k = 2 was published at +120 seconds and leads the list.
  EXPECT_EQ(got[0].first, kMarch2015 + 120);  // newest first
  EXPECT_EQ(got[0].second, (std::vector<std::string>{"P1", "P2", "P3"}));
  // The service's "\r\n" reaches the record as a single "\n".
  EXPECT_EQ(content, "第一行\n第二行");
  const auto sent = Received("sps/7/proclamations");
  ASSERT_EQ(sent.size(), 1u);
  // The paging is asked of the service through the query, not merely cut from a full answer.
  EXPECT_NE(sent[0].path.find("offset=0"), std::string::npos);
  EXPECT_NE(sent[0].path.find("limit=2"), std::string::npos);

  // More items than asked for: the core gets what it asked for.
  sim.ScriptFault(CCloudSimFault::ExtraItems("sps/", 48));
  DEZUVNetRecorder<OLCBNNetGroupGetBulletinsDone_t> big;
  int count = -1;
  big.OnDone([&](int, int, int n, const tagOLCBNSPBulletin_t*) { count = n; });
  DEZUVNetGroupGetBulletins(big.Context(), 7, 0, 2, kMarch2015, kMarch2015 + 3600, big.Done());
  ASSERT_TRUE(big.Wait());
  // The answer holds more items than the limit of 2, and the entry hands over no more than that:
  // the core's request sets the bound, not the service's answer.
  EXPECT_EQ(count, 2);
}

// A provider answered with millions of staff entries (a body under the size
// cap) is refused before a record is made: -1, and the process grows by
// little more than the body's copies. Its 5,000,002 values are past the
// answer's budget (kARJSONMaxValues, ARJSONBudget.h), so it is refused while
// it is parsed, before any tree is built - as it is past the staff list's
// own bound. Staff at their bound still come.
TEST_F(GroupEntries, AProviderWithMillionsOfMembersIsRefusedWithoutMakingThem) {
  // At three bytes per "{}," the body comes to about 15,000,000 bytes, under the 16 MiB checked
  // below.
  constexpr size_t kMembers = 5000000;
  std::string body = "[{\"i\":7,\"w\":[";
  // Reserved in one go because a string that grows by copying would raise the peak before the
  // first reading, and so hide memory taken later by the search.
  body.reserve(body.size() + kMembers * 3 + 8);
  for (size_t i = 0; i < kMembers; ++i) body += i ? ",{}" : "{}";
  body += "]}]";
  ASSERT_LT(body.size(), size_t{16} << 20);
  // Moved, so the test does not keep a second body of 15 MB alive.
  sim.ScriptFault(CCloudSimFault::RawBody("sps/", std::move(body)));
  // Read once the body exists, so the difference covers the request and its parsing, not the
  // building of the body.
  const long before = PeakKiB();
  int code = 0;
  const Group g = SearchGroup(&code);
  const long grown = PeakKiB() - before;
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(g.members.empty());
  // 256 MiB is nearly 18 times the body: room for the copies made on the way.
  EXPECT_LT(grown, 256L * 1024) << "KiB";
  EXPECT_EQ(LogOf("SearchMyGroups", 2).back(), "OBDService::SearchMyGroups Fail1");

  nlohmann::json full = CCloudSimProviderStore::DefaultProvider();
  full["w"] = nlohmann::json::array();
  // Exactly as many staff as the model allows, which still has to succeed.
  for (size_t i = 0; i < OBDSPModel::kMaxWaiters; ++i) full["w"].push_back({{"n", "m" + std::to_string(i)}});
  store->SetProviders(VehicleText(), {full});
  EXPECT_EQ(SearchGroup(&code).members.size(), OBDSPModel::kMaxWaiters);
  EXPECT_EQ(code, 0);
  full["w"].push_back({{"n", "one more"}});
  store->SetProviders(VehicleText(), {full});
  // One above the bound refuses the whole answer with -1; the list is not cut to fit.
  EXPECT_TRUE(SearchGroup(&code).members.empty());
  EXPECT_EQ(code, -1);
}

// A call Stop cancels while the service holds it gets no outcome line: the
// log tells only of outcomes that reached the online logic.
TEST_F(GroupEntries, ACancelledCallLogsNoOutcome) {
  tagOLCBNSPMaintainSession_t session{};
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"SearchMyGroups",
       [&] {
         // The recorder is a local of the lambda and is gone when the lambda returns, while the
         // service may still be holding the answer. That works because no completion reaches it
         // after DEZUVNetStop has returned.
         DEZUVNetRecorder<OLCBNNetSearchMyGroupsDone_t> rec;
         DEZUVNetSearchMyGroups(rec.Context(), u"", &vehicle, rec.Done());
         DEZUVNetStop();
         EXPECT_EQ(rec.Calls(), 0);
       }},
      {"GroupGetBulletins",
       [&] {
         DEZUVNetRecorder<OLCBNNetGroupGetBulletinsDone_t> rec;
         DEZUVNetGroupGetBulletins(rec.Context(), 7, 0, 2, kMarch2015, kMarch2015 + 3600, rec.Done());
         DEZUVNetStop();
         EXPECT_EQ(rec.Calls(), 0);
       }},
      {"CommitMaintainSession",
       [&] {
         DEZUVNetRecorder<OLCBNNetCommitMaintainSessionDone_t> rec;
         DEZUVNetCommitMaintainSession(rec.Context(), 7, &vehicle, &session, rec.Done());
         DEZUVNetStop();
         EXPECT_EQ(rec.Calls(), 0);
       }},
      {"QueryMaintainSessions",
       [&] {
         DEZUVNetRecorder<OLCBNNetQueryMaintainSessionsDone_t> rec;
         DEZUVNetQueryMaintainSessions(rec.Context(), 7, &vehicle, kMarch2015, kMarch2015 + 3600, 5, 0, rec.Done());
         DEZUVNetStop();
         EXPECT_EQ(rec.Calls(), 0);
       }},
      {"GroupDownloadLogo",
       [&] {
         DEZUVNetRecorder<OLCBNNetGroupDownloadLogoDone_t> rec;
         DEZUVNetGroupDownloadLogo(rec.Context(), u"LOGO7", (dir / "logo.png").c_str(), rec.Done());
         DEZUVNetStop();
         EXPECT_EQ(rec.Calls(), 0);
       }},
  };
  for (const auto& c : cases) {
    // The delay holds the answer back, so that Stop finds the call still open. Without it the
    // answer might win, and the log would rightly have an outcome.
    sim.ScriptFault(CCloudSimFault::Delay("", 300));
    c.call();
    // Lets the blocks of the cancelled transfer run first, so that a wrong outcome line would
    // already be in the log when it is read.
    OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
    // Start again, as the next case's entry would otherwise be failed without running its block.
    DEZUVNetStart();
    const std::vector<std::string> lines = LogOf(c.name);
    ASSERT_EQ(lines.size(), 1u) << c.name << ": " << lines.back();
    // rfind from position 0 compares the beginning alone, since some entries add their parameters
    // after "Begin".
    EXPECT_EQ(lines[0].rfind(std::string("OBDService::") + c.name + " Begin", 0), 0u) << lines[0];
  }
}

// Follows the mileage both ways. The record holds kilometres and the service metres, so 12345 is
// filed as 12345000 and a listed 12345678 comes back as 12345, with the rest dropped. The state
// runs one way: it is made from the service's "c" when sessions are listed.
TEST_F(GroupEntries, AppointmentsAreFiledAndListedWithTheirStatus) {
  tagOLCBNSPMaintainSession_t session;
  std::memset(&session, 0, sizeof(session));
  session.time = kMarch2015 + 3600;
  session.mileage = 12345;
  DEZUVNetTextToUTF16("张三", session.contact, 64);
  DEZUVNetTextToUTF16("13900000000", session.phone, 32);
  DEZUVNetTextToUTF16("换机油", session.remarks, 256);
  DEZUVNetTextToUTF16("should not be sent", session.state, 64);
  DEZUVNetRecorder<OLCBNNetCommitMaintainSessionDone_t> commit;
  DEZUVNetCommitMaintainSession(commit.Context(), 7, &vehicle, &session, commit.Done());
  ASSERT_TRUE(commit.Wait());
  EXPECT_EQ(commit.Code(), 0);
  // Looks at what the service stored, so a completion with code 0 is not taken as proof that the
  // fields arrived.
  const auto filed = store->Filed("maintenances", VehicleText(), 7);
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(filed[0]["m"], 12345000);
  EXPECT_EQ(filed[0]["a"], Date(kMarch2015 + 3600));
  EXPECT_EQ(filed[0]["n"], "张三");
  EXPECT_EQ(filed[0]["r"], "换机油");
  EXPECT_EQ(Received("vehicles/" + VehicleText() + "/maintenances/appointments/7")[0].method, "POST");
  EXPECT_EQ(LogOf("CommitMaintainSession", 2).back(), "OBDService::CommitMaintainSession Suc");

  // Listed: one confirmed, one with "c" 0, one without "c"; mileage in metres.
  store->File("repairs", VehicleText(), 7, {{"a", Date(kMarch2015 + 1)}, {"m", 12345678}, {"c", 1}});
  // Neither 0 nor a missing "c" counts as confirmed: both read as waiting for confirmation. The
  // mileage is left out here and becomes 0.
  store->File("repairs", VehicleText(), 7, {{"a", Date(kMarch2015 + 2)}, {"c", 0}});
  // 9.9e15 metres is 9.9e12 kilometres, far beyond an int32, so the record gets the largest int32
  // instead of a wrapped number.
  store->File("repairs", VehicleText(), 7, {{"a", Date(kMarch2015 + 3)}, {"m", 9.9e15}});
  DEZUVNetRecorder<OLCBNNetQueryRepairSessionsDone_t> query;
  int total = -1;
  std::vector<std::pair<int32_t, std::string>> got;
  query.OnDone([&](int, int t, int n, const tagOLCBNSPMaintainSession_t* r) {
    total = t;
    // The state text is read from the record during the callback, together with the mileage, so
    // both belong to the same row.
    for (int i = 0; i < n; ++i) got.emplace_back(r[i].mileage, DEZUVNetTextFromUTF16(r[i].state, 64));
  });
  // The number wanted comes before the start offset.
  DEZUVNetQueryRepairSessions(query.Context(), 7, &vehicle, kMarch2015, kMarch2015 + 60, 10, 0, query.Done());
  ASSERT_TRUE(query.Wait());
  EXPECT_EQ(query.Code(), 0);
  EXPECT_EQ(total, 3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], std::make_pair(12345, std::string("已确认")));
  EXPECT_EQ(got[1], std::make_pair(0, std::string("等待确认")));
  EXPECT_EQ(got[2], std::make_pair(2147483647, std::string("等待确认")));  // held to int32
  const auto sent = Received("vehicles/" + VehicleText() + "/repairs/appointments/7");
  ASSERT_EQ(sent.size(), 1u);
  // With 10 and 0 as arguments, offset=0 and limit=10 show that the two were not swapped on their
  // way to the query.
  EXPECT_NE(sent[0].path.find("offset=0"), std::string::npos);
  EXPECT_NE(sent[0].path.find("limit=10"), std::string::npos);
  EXPECT_EQ(LogOf("QueryRepairSessions", 2),
            (std::vector<std::string>{"OBDService::QueryRepairSessions Begin,SPID=7,BeginTime=" +
                                          std::to_string(kMarch2015) + ",EndTime=" + std::to_string(kMarch2015 + 60) +
                                          ",GetCnt=10,StartOffset=0",
                                      "OBDService::QueryRepairSessions totalCnt=3,cutCnt=3"}));
}

// A rescue request shares the appointment's way of filing and listing but has a place instead of a
// mileage. Its coordinates travel as the record's whole numbers, 11650000 and not 116.5 as in a
// provider, and a negative latitude keeps its sign in both directions.
TEST_F(GroupEntries, RescueRequestsGoWithoutMileage) {
  tagOLCBNSPSuccorSession_t rescue;
  std::memset(&rescue, 0, sizeof(rescue));
  rescue.time = kMarch2015;
  rescue.succorType = 2;
  rescue.longitude = 11650000;
  rescue.latitude = -3925000;
  DEZUVNetTextToUTF16("李四", rescue.contact, 64);
  DEZUVNetTextToUTF16("京承高速 K12", rescue.location, 128);
  DEZUVNetRecorder<OLCBNNetCommitSuccorSessionDone_t> commit;
  DEZUVNetCommitSuccorSession(commit.Context(), 7, &vehicle, &rescue, commit.Done());
  ASSERT_TRUE(commit.Wait());
  EXPECT_EQ(commit.Code(), 0);
  const auto filed = store->Filed("rescues", VehicleText(), 7);
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_FALSE(filed[0].contains("m"));
  EXPECT_EQ(filed[0]["t"], 2);
  EXPECT_EQ(filed[0]["h"], 11650000);
  EXPECT_EQ(filed[0]["v"], -3925000);
  EXPECT_EQ(filed[0]["l"], "京承高速 K12");

  DEZUVNetRecorder<OLCBNNetQuerySuccorSessionsDone_t> query;
  std::vector<std::string> states;
  std::vector<int32_t> lats;
  query.OnDone([&](int, int, int n, const tagOLCBNSPSuccorSession_t* r) {
    for (int i = 0; i < n; ++i) {
      states.push_back(DEZUVNetTextFromUTF16(r[i].state, 64));
      lats.push_back(r[i].latitude);
    }
  });
  // Lists the request filed above. Its time is exactly the start of the range, so the start is
  // included.
  DEZUVNetQuerySuccorSessions(query.Context(), 7, &vehicle, kMarch2015, kMarch2015 + 60, 5, 0, query.Done());
  ASSERT_TRUE(query.Wait());
  EXPECT_EQ(query.Code(), 0);
  EXPECT_EQ(states, (std::vector<std::string>{"等待确认"}));
  EXPECT_EQ(lats, (std::vector<int32_t>{-3925000}));

  sim.ScriptFault(CCloudSimFault::Status("vehicles/", 500, "断开与互联网的连接"));
  DEZUVNetRecorder<OLCBNNetQueryMaintainSessionsDone_t> failed;
  // A marker that is not null and is not read through. Finding nullptr afterwards shows that the
  // callback ran and got no records.
  const tagOLCBNSPMaintainSession_t* seen = reinterpret_cast<const tagOLCBNSPMaintainSession_t*>(1);
  failed.OnDone([&](int, int, int, const tagOLCBNSPMaintainSession_t* r) { seen = r; });
  DEZUVNetQueryMaintainSessions(failed.Context(), 7, &vehicle, 0, 1, 5, 0, failed.Done());
  ASSERT_TRUE(failed.Wait());
  // The offline phrase in the body decides, although the service was reached and answered with
  // status 500.
  EXPECT_EQ(failed.Code(), -21);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(LogOf("QueryMaintainSessions", 2).back(), "OBDService::QueryMaintainSessions Fail");
}

}  // namespace

#include "client/cloud/DEZUVNetPicture.h"
#include "client/cloud/OBDSPService.h"
#include "platform/image/CImageCodec.h"
#include "tests/platform/image/ImageTestKit.h"

namespace {

// Ids are escaped as one path segment: a space becomes %20 and a slash %2F. A slash left as it is
// would split the id and ask for another resource. Provider ids go in as plain decimal text, with
// the sign kept.
TEST_F(GroupEntries, PictureRequestsAndProviderIdsInPaths) {
  EXPECT_EQ(OBDSPService::RequestWithLogoID("L 1").URL(), sim.BaseURL() + "sps/logo/L%201");
  EXPECT_EQ(OBDSPService::RequestWithWaiterAvatarID("AV/1").URL(), sim.BaseURL() + "sps/waiters/avatar/AV%2F1");
  EXPECT_EQ(OBDSPService::RequestWithProclamationImageID("P1").URL(), sim.BaseURL() + "sps/proclamations/image/P1");
  EXPECT_EQ(OBDSPService::RequestWithLogoID("L").Method(), "GET");
  EXPECT_EQ(OBDSPService::SPIDText(7), "7");
  EXPECT_EQ(OBDSPService::SPIDText(-7), "-7");
}

// The provider's logo (55), staff photos (56) and bulletin pictures (58)
// through the real picture download and its cache.
struct PictureEntry {
  const char* name;     // after "OBDService::"
  // The three entries share one signature, so a single function type serves them and the tests
  // below can loop over the table.
  OLCBNNetGroupDownloadLogo_t entry;
  const char* path;     // the picture's resource, before its id
  // The same id twice: as UTF-16 for the entry's argument, and as plain text for the store and the
  // request path.
  const char16_t* id;
  const char* idText;
};
const PictureEntry kPictureEntries[] = {
    {"GroupDownloadLogo", &DEZUVNetGroupDownloadLogo, "sps/logo/", u"LOGO7", "LOGO7"},
    {"GroupDownloadMemberPhoto", &DEZUVNetGroupDownloadMemberPhoto, "sps/waiters/avatar/", u"AV71", "AV71"},
    {"GroupGetBulletinPic", &DEZUVNetGroupGetBulletinPic, "sps/proclamations/image/", u"P1", "P1"},
};

using PictureRecorder = DEZUVNetRecorder<OLCBNNetGroupDownloadLogoDone_t>;

// The picture cache outlives a test and even the simulated service, so it is cleared before the
// base's set-up and once more after its tear-down. A picture left in it would answer a later
// download without a request.
class GroupPictures : public GroupEntries {
 protected:
  void SetUp() override {
    DEZUVNetClearPictureCache();  // pictures of an earlier test on the same port
    GroupEntries::SetUp();
  }
  void TearDown() override {
    GroupEntries::TearDown();
    DEZUVNetClearPictureCache();
  }
  // Starts e's download into file; at its completion, notes the entry's log
  // lines as they were then.
  void Download(const PictureEntry& e, PictureRecorder& rec, const char* file) {
    // Runs on whichever thread completes the entry, so linesAtCompletion is to be read after the
    // wait. The name is copied into the callback instead of being taken from e by reference.
    rec.OnDone([this, name = std::string(e.name)](int) { linesAtCompletion = LogOf(name); });
    e.entry(rec.Context(), e.id, file, rec.Done());
  }
  // Once the client's queue is idle, a second completion or a late log line would have arrived;
  // the tests call this before they count either.
  static void WaitQueue() { OBDAPIClient::SharedClient().MyQueue()->WaitIdle(); }
  static std::string Line(const PictureEntry& e, const char* text) { return std::string("OBDService::") + e.name + text; }
  static std::string PNGOf(const CImage& image) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(CImageCodec::EncodePNG(image, &bytes));
    return std::string(bytes.begin(), bytes.end());
  }
  // A failed decoding is reported but does not end the test, and the image as it then is goes back
  // to the caller.
  static CImage Decoded(const std::string& bytes) {
    CImage image;
    EXPECT_EQ(CImageCodec::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), CImageLimits(), &image),
              kImageOK);
    return image;
  }
  std::vector<std::string> linesAtCompletion;
};

// For each entry the first download goes to the service and the second is served by the cache.
// They differ in thread and timing, but have to agree in file content, code and log lines.
TEST_F(GroupPictures, WrittenAsPNGOnceThenFromTheCacheBeforeTheEntryReturns) {
  const std::vector<std::string> kNone;
  // Grows with each entry, 3, 4, 5, so the three pictures differ and one served under the wrong id
  // would not match.
  int size = 3;
  for (const PictureEntry& e : kPictureEntries) {
    SCOPED_TRACE(e.name);
    // Served as JPEG, written as PNG of the same pixels.
    const CImage pattern = imagetest::Pattern(size, 5);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(CImageCodec::EncodeJPEG(pattern, 100, &jpeg));
    store->SetPicture(e.idText, std::string(jpeg.begin(), jpeg.end()));
    ++size;

    const std::string file = (dir / e.name / "picture.png").string();  // a folder not made yet
    PictureRecorder rec;
    Download(e, rec, file.c_str());
    ASSERT_TRUE(rec.Wait());
    WaitQueue();
    EXPECT_EQ(rec.Calls(), 1);
    EXPECT_EQ(rec.Code(), 0);
    // A fetched picture completes on the client's own thread, a cached one further down on the
    // caller's.
    EXPECT_EQ(rec.Thread(), "ARHttpClient");
    const std::vector<std::string> lines{Line(e, " Begin"), Line(e, " Suc")};
    // The success line comes before the completion.
    EXPECT_EQ(linesAtCompletion, lines);
    EXPECT_EQ(LogOf(e.name), lines);
    const std::string written = ReadFile(file);
    EXPECT_EQ(CImageCodec::Sniff(reinterpret_cast<const uint8_t*>(written.data()), written.size()),
              kImageFormatPNG);
    const CImage fromFile = Decoded(written);
    // JPEG loses detail even at quality 100, so the file is compared with the decoded JPEG and not
    // with the pattern it was made from.
    const CImage fromJPEG = Decoded(std::string(jpeg.begin(), jpeg.end()));
    ASSERT_EQ(fromFile.ByteSize(), fromJPEG.ByteSize());
    EXPECT_EQ(std::memcmp(fromFile.Pixels(), fromJPEG.Pixels(), fromJPEG.ByteSize()), 0);
    const auto sent = Received(std::string(e.path) + e.idText);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");

    // The same picture again, over an existing file: done before the call returns.
    const std::string again = WriteFile(std::string(e.name) + ".png", "old bytes");
    PictureRecorder cached;
    Download(e, cached, again.c_str());
    // Counted without a wait: the completion has to have run inside the call.
    EXPECT_EQ(cached.Calls(), 1);
    EXPECT_EQ(cached.Code(), 0);
    EXPECT_EQ(cached.ThreadId(), std::this_thread::get_id());
    EXPECT_EQ(ReadFile(again), written);
    WaitQueue();
    // Still one after the queue is idle, so the cached path did not also start a transfer that
    // completes a second time.
    EXPECT_EQ(cached.Calls(), 1);
    // The service saw one request for the two downloads.
    EXPECT_EQ(Received(std::string(e.path) + e.idText).size(), 1u);
    EXPECT_EQ(LogOf(e.name), (std::vector<std::string>{Line(e, " Begin"), Line(e, " Suc"), Line(e, " Begin"),
                                                        Line(e, " Suc")}));
  }
}

// Whatever goes wrong, be it a missing picture, a refusal or a body that is no picture, the entry
// completes once, logs one "Fail" line and leaves no file. The code is -1, except where the
// service's text maps to one: the refusal gives -24.
TEST_F(GroupPictures, FailuresCompleteOnceWithTheMappedCodeAndWriteNothing) {
  for (const PictureEntry& e : kPictureEntries) {
    SCOPED_TRACE(e.name);
    struct Case {
      const char* what;
      int code;
    } cases[] = {{"missing", -1}, {"refused", -24}, {"not a picture", -1}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::string what = c.what;
      if (what == "missing") store->SetMissingPicture(e.idText);
      // The scripted fault is used up by this one answer; the next case gets its own body from the
      // store again.
      if (what == "refused") sim.ScriptFault(CCloudSimFault::Status(e.path, 500, "密码错误"));
      if (what == "not a picture") store->SetPicture(e.idText, "<html>not a picture</html>");
      // The log keeps growing over the cases, so the two new lines are looked up from the number
      // there was before.
      const size_t before = LogOf(e.name).size();
      const std::string file = (dir / "never.png").string();
      PictureRecorder rec;
      Download(e, rec, file.c_str());
      ASSERT_TRUE(rec.Wait());
      WaitQueue();
      EXPECT_EQ(rec.Calls(), 1);
      EXPECT_EQ(rec.Code(), c.code);
      EXPECT_FALSE(std::filesystem::exists(file));
      const std::vector<std::string> lines = LogOf(e.name);
      ASSERT_EQ(lines.size(), before + 2);
      EXPECT_EQ(lines[before], Line(e, " Begin"));
      // A body that arrived but cannot be decoded counts as a failed download in the log as well.
      EXPECT_EQ(lines[before + 1], Line(e, " Fail"));
      EXPECT_EQ(linesAtCompletion, lines);  // the line comes first
    }
    // A failure is not remembered: once the service has the picture, it comes.
    store->SetPicture(e.idText, CCloudSimProviderStore::BuiltInPNG());
    const std::string file = (dir / "later.png").string();
    PictureRecorder rec;
    Download(e, rec, file.c_str());
    ASSERT_TRUE(rec.Wait());
    EXPECT_EQ(rec.Code(), 0);
    // The built-in picture is one pixel wide, which tells it from anything the failed cases
    // served.
    EXPECT_EQ(Decoded(ReadFile(file)).Width(), 1u);
  }
}

// Downloading and writing are judged apart. The log says "Suc" because the picture was obtained,
// while the caller gets -1 because no file could be written.
TEST_F(GroupPictures, AFailedWriteIsMinusOneWithoutALineOfItsOwn) {
  std::filesystem::create_directories(dir / "taken.png");  // a folder where the file should go
  const std::string taken = (dir / "taken.png").string();
  for (const PictureEntry& e : kPictureEntries) {
    SCOPED_TRACE(e.name);
    // The first round fetches the picture and fails to write over a folder. The second gets it
    // from the cache and has a null path, so both ways of reaching the writer are covered.
    for (const char* file : {taken.c_str(), static_cast<const char*>(nullptr)}) {  // fetched, then cached
      PictureRecorder rec;
      Download(e, rec, file);
      ASSERT_TRUE(rec.Wait());
      WaitQueue();
      EXPECT_EQ(rec.Calls(), 1);
      EXPECT_EQ(rec.Code(), -1);
    }
    EXPECT_EQ(LogOf(e.name), (std::vector<std::string>{Line(e, " Begin"), Line(e, " Suc"), Line(e, " Begin"),
                                                        Line(e, " Suc")}));
    // The failed write must not remove or replace the folder that stood in its way.
    EXPECT_TRUE(std::filesystem::is_directory(taken));
  }
}

}  // namespace
