// Hostile answers at the body cap, through the real client (curl, the
// loopback service's raw-body fault) and the entries that read them: every
// list within its own bound, but multiplied by the lists around it. Each is
// refused - never a success - or, for lists the caller cuts, answered
// without what was not asked. A registered account is signed in first, so
// that each call, answered by the service itself, succeeds: a refusal is the
// client's own, of the hostile body the service is seen to have served. The
// test asserts results; bench_cloud_answers measures what they cost.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "client/cloud/ARStringHelper.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetSinkGroup.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUnitEntries.h"
#include "client/cloud/DEZUVNetUserEntries.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWorkPath.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tests/client/cloud/DEZUVNetSimFixture.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CCloudSimProviderStore.h"
#include "tools/cloud_sim/CCloudSimSampleStore.h"
#include "tools/cloud_sim/CCloudSimUnits.h"
#include "tools/cloud_sim/HostileAnswers.h"

namespace {

// With a charset the service sends the body as it is: its HTTP library
// compresses only a bare "application/json", and compressing 16 MiB for
// every row would cost the test minutes, not the client anything.
constexpr const char* kJSON = "application/json; charset=utf-8";

class HostileAnswers : public DEZUVNetSimFixture {
 public:
  void SetUp() override {
    // The account the entries sign in with, its password "p".
    CCloudSimAccounts::Install(sim)->AddOwner("u", ARStringHelper::StringByMD5String("p"));
    CCloudSimProviderStore::Install(sim);
    CCloudSimSampleStore::Install(sim);
    CloudSimInstallUnitResources(sim);
    StartSim();
    DEZUVNetSetWorkPath(dir.string());
    vehicle.Data1 = 0xBEEF;
    // Signed in: the unit lists answer only a session.
    const Outcome in = Logon();
    ASSERT_EQ(in.code, 0) << "the registered account was not signed in";
    ASSERT_TRUE(in.logged);
  }
  void TearDown() override {
    DEZUVNetSetWorkPath("");
    DEZUVNetSimFixture::TearDown();
  }

  // Each entry's code and whether its log says it succeeded or failed.
  struct Outcome {
    int code = 1;
    bool logged = false;      // a " Suc" line
    bool failLogged = false;  // a " Fail" line
    int items = -1;           // members, records or units handed over
  };
  Outcome Logon() {
    DEZUVNetRecorder<OLCBNNetLogonDone_t> rec;
    tagOLCBNUserAccount_t account = {};
    account.account[0] = u'u';
    account.password[0] = u'p';
    Outcome out;
    const size_t before = LogOf("Logon").size();
    rec.OnDone([&](int, const tagOLCBNUserInfo_t*, int count, const tagOLCBNVehicleInfo_t*,
                   const tagOLUserEncourageStatusInfo_t*, int) { out.items = count; });
    DEZUVNetLogon(rec.Context(), &account, rec.Done());
    return Finish(rec, "Logon", out, before);
  }
  Outcome SearchGroup() {
    DEZUVNetRecorder<OLCBNNetSearchMyGroupsDone_t> rec;
    Outcome out;
    const size_t before = LogOf("SearchMyGroups").size();
    rec.OnDone([&](int, const tagOLCBNSPGroup_t* g) { out.items = g != nullptr ? g->memberCount : -1; });
    DEZUVNetSearchMyGroups(rec.Context(), u"", &vehicle, rec.Done());
    return Finish(rec, "SearchMyGroups", out, before);
  }
  Outcome SearchSamples(int wanted) {
    DEZUVNetRecorder<OLCBNNetSearchSamplesDone_t> rec;
    Outcome out;
    const size_t before = LogOf("SearchSamples").size();
    rec.OnDone([&](int, int, int count, const tagOLCBNTourInfo_t*) { out.items = count; });
    DEZUVNetSearchSamples(rec.Context(), &vehicle, 0, 1, 0, wanted, rec.Done());
    return Finish(rec, "SearchSamples", out, before);
  }
  Outcome Bulletins(int wanted) {
    DEZUVNetRecorder<OLCBNNetGroupGetBulletinsDone_t> rec;
    Outcome out;
    const size_t before = LogOf("GroupGetBulletins").size();
    rec.OnDone([&](int, int, int n, const tagOLCBNSPBulletin_t*) { out.items = n; });
    DEZUVNetGroupGetBulletins(rec.Context(), 7, 0, wanted, 0, 1, rec.Done());
    return Finish(rec, "GroupGetBulletins", out, before);
  }
  Outcome MyUnits() {
    DEZUVNetRecorder<OLCBNNetVIDownloadMyUnitsDone_t> rec;
    Outcome out;
    const size_t before = LogOf("VIDownloadMyUnits").size();
    rec.OnDone([&](int, const tagOLCBNMyUnits_t* u) { out.items = u != nullptr ? u->unitCount : -1; });
    DEZUVNetVIDownloadMyUnits(rec.Context(), rec.Done());
    return Finish(rec, "VIDownloadMyUnits", out, before);
  }

  template <class R>
  Outcome Finish(R& rec, const char* name, Outcome& out, size_t linesBefore) {
    const bool done = rec.Wait();
    EXPECT_TRUE(done) << name;
    if (!done) {
      for (const std::string& line : Log()) std::cerr << line.substr(0, 200) << "\n";
      for (const CCloudSimRecord& r : sim.Received()) std::cerr << r.method << " " << r.path << "\n";
    }
    out.code = rec.Code();
    OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
    const std::vector<std::string> lines = LogOf(name, linesBefore + 2);
    for (size_t i = linesBefore; i < lines.size(); ++i) {
      if (lines[i].find(" Suc") != std::string::npos) out.logged = true;
      if (lines[i].find(" Fail") != std::string::npos) out.failLogged = true;
    }
    return out;
  }

  // The hostile body was served once more, and the call refused it as an
  // answer it will not read.
  void ExpectRefused(const char* what, const Outcome& out, int servedBefore) {
    EXPECT_EQ(sim.FaultsServed(), servedBefore + 1) << what << ": the hostile body was not served";
    EXPECT_EQ(out.code, -1) << what << ": not refused as an unreadable answer";
    EXPECT_FALSE(out.logged) << what;
    EXPECT_TRUE(out.failLogged) << what << ": no \" Fail\" line";
  }

  _taguuid_t vehicle{};
};

using Outcome = HostileAnswers::Outcome;

// One row per shape: the answer at the cap, where it is sent, and the entry
// that reads it. Each call first answered by the service itself succeeds;
// with the hostile body served in its place it is refused as an answer the
// client will not read: -1 and a " Fail" line, not the service's refusal of
// a wrong password (-24), nor "no data" (-17), nor a success. Each row is a
// test of its own: a body of 16 MiB is copied and read several times, which
// under the thread checker takes many seconds a row.
struct HostileShape {
  const char* id;
  const char* name;
  std::string (*body)();
  const char* path;
  Outcome (*call)(HostileAnswers&);
  const char* type = kJSON;
  int status = 200;
};

class HostileAnswersAtTheCap : public HostileAnswers, public ::testing::WithParamInterface<HostileShape> {};
class HostileAnswersOverTheCap : public HostileAnswers, public ::testing::WithParamInterface<int> {};

TEST_P(HostileAnswersAtTheCap, IsRefusedNeverASuccess) {
  const HostileShape& row = GetParam();
  std::string body = row.body();
  ASSERT_LE(body.size(), size_t{16} << 20);
  ASSERT_GE(body.size(), size_t{15} << 20);
  // Answered by the service itself, the call succeeds.
  const Outcome plain = row.call(*this);
  ASSERT_EQ(plain.code, 0) << "the call fails without the hostile body";
  ASSERT_TRUE(plain.logged);
  const int served = sim.FaultsServed();
  sim.ScriptFault(CCloudSimFault::RawBody(row.path, std::move(body), 1, row.type, row.status));
  ExpectRefused(row.name, row.call(*this), served);
}

Outcome CallLogon(HostileAnswers& t) { return t.Logon(); }
Outcome CallSearchGroup(HostileAnswers& t) { return t.SearchGroup(); }
Outcome CallSearchSamples(HostileAnswers& t) { return t.SearchSamples(10); }
Outcome CallBulletins(HostileAnswers& t) { return t.Bulletins(10); }
Outcome CallMyUnits(HostileAnswers& t) { return t.MyUnits(); }

using H = HostileAnswer;
INSTANTIATE_TEST_SUITE_P(
    Shapes, HostileAnswersAtTheCap,
    ::testing::Values(
        HostileShape{"logonArray", "logon: an array of results of 256 vehicles", [] { return H::LogonArray(); }, "",
                     CallLogon},
        HostileShape{"providers", "provider search: providers of 256 staff", [] { return H::Providers(); }, "sps/",
                     CallSearchGroup},
        HostileShape{"samplePages", "samples: an array of pages of 65,536 items", [] { return H::SamplePages(); },
                     "vehicles/", CallSearchSamples},
        HostileShape{"bulletinsNested", "bulletins: nested arrays kept as they came",
                     [] { return H::BulletinNested(); }, "sps/", CallBulletins},
        HostileShape{"nestedChains", "chains of 127 nested arrays", [] { return H::NestedChains(); }, "", CallLogon},
        HostileShape{"unitVehicles", "a unit whose vs names millions of vehicles", [] { return H::UnitVehicles(); },
                     "units/", CallMyUnits},
        HostileShape{"jsonexParts", "a jsonex frame of millions of parts", [] { return H::JsonexParts(); }, "units/",
                     CallMyUnits, "application/jsonex"},
        HostileShape{"objectKeys", "one object of millions of keys", [] { return H::ObjectKeys(); }, "", CallLogon},
        HostileShape{"status500Array", "status 500: an array of results", [] { return H::LogonArray(); }, "", CallLogon,
                     kJSON, 500},
        HostileShape{"status500Keys", "status 500: one object of millions of keys", [] { return H::ObjectKeys(); }, "",
                     CallLogon, kJSON, 500},
        HostileShape{"status404Chains", "status 404: chains of nested arrays", [] { return H::NestedChains(); }, "sps/",
                     CallSearchGroup, kJSON, 404}),
    [](const ::testing::TestParamInfo<HostileShape>& i) { return std::string(i.param.id); });

// Over the cap: refused for its size, as an answer and as an error body.
TEST_P(HostileAnswersOverTheCap, IsRefusedForItsSizeAndNothingOfItIsKept) {
  const int status = GetParam();
  std::string big = H::ObjectKeys();
  big += big;
  ASSERT_GT(big.size(), HostileAnswer::kCap);
  const int served = sim.FaultsServed();
  sim.ScriptFault(CCloudSimFault::RawBody("", std::move(big), 1, kJSON, status));
  ExpectRefused("over the cap", Logon(), served);
  // The account still signs in: nothing of the refused body was kept.
  const Outcome again = Logon();
  EXPECT_EQ(again.code, 0);
  EXPECT_TRUE(again.logged);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HostileAnswersOverTheCap, ::testing::Values(200, 500));

// Lists the caller cuts are answered with what was asked: the first
// provider of several, a page's first items.
TEST_F(HostileAnswers, ListsWithinBoundsAnswerWhatWasAsked) {
  sim.ScriptFault(CCloudSimFault::RawBody("sps/", HostileAnswer::Providers(3), 1, kJSON));
  Outcome out = SearchGroup();
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.items, 256);

  sim.ScriptFault(CCloudSimFault::RawBody("vehicles/", HostileAnswer::SamplePage(60000), 1, kJSON));
  out = SearchSamples(2);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.items, 2);

  // One object where an array is expected is no list of providers.
  const int served = sim.FaultsServed();
  sim.ScriptFault(CCloudSimFault::RawBody("sps/", "{\"i\":7,\"w\":[]}"));
  out = SearchGroup();
  EXPECT_EQ(sim.FaultsServed(), served + 1);
  EXPECT_EQ(out.code, -1);
  EXPECT_FALSE(out.logged);
}

}  // namespace
