// The loopback service while a session's log-off lands among that session's
// own requests, the way the client sends its unit-list uploads beside its
// log-off: every request is answered (200 while the session holds, 401 once
// it is gone) and the service lives on.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CCloudSimReply.h"
#include "tools/cloud_sim/CCloudSimUnits.h"
#include "tools/cloud_sim/CloudSimRecordResources.h"

namespace {

const std::string kOwner = "racer";
const std::string kDigest = "900150983cd24fb0d6963f7d28e17f72";

struct Call {
  std::string what;
  std::string method;  // "IMAGE": a PUT of the body as the multipart picture
  std::string path;
  std::string body;
  std::string type;
};

std::string UnitList(int round, int n) {
  char id[40];
  snprintf(id, sizeof(id), "%016X%016X", round + 1, n + 1);
  const nlohmann::json list = nlohmann::json::array({{{"id", id}, {"t", "rule"}, {"s", n % 2 == 0 ? 1 : 2}}});
  return CCloudSimReply::JsonexFrame(list.dump(), {std::string("unit-file")});
}

class CloudSimSessionRace : public ::testing::Test {
 protected:
  void SetUp() override {
    accounts = CCloudSimAccounts::Install(sim);
    CloudSimInstallRecordResources(sim);
    units = CloudSimInstallUnitResources(sim);
    accounts->AddOwner(kOwner, kDigest);
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
  }
  void TearDown() override { sim.Stop(); }

  // A new session of the owner: its cookie, or "" when the logon failed.
  std::string Logon() {
    httplib::Client client("127.0.0.1", sim.Port());
    auto res = client.Put("/api/auth", nlohmann::json({{"n", kOwner}, {"p", kDigest}}).dump(), "application/json");
    if (!res || res->status != 200) return std::string();
    const std::string cookie = res->get_header_value("Set-Cookie");
    return cookie.substr(0, cookie.find(';'));
  }

  static httplib::Result Send(httplib::Client& client, const Call& call, const httplib::Headers& headers) {
    if (call.method == "GET") return client.Get(call.path, headers);
    if (call.method == "DELETE") return client.Delete(call.path, headers);
    if (call.method == "POST") return client.Post(call.path, headers, call.body, call.type);
    if (call.method == "IMAGE") {
      const httplib::MultipartFormDataItems items = {{"image", call.body, "noname", "image/png"}};
      return client.Put(call.path, headers, items);
    }
    return client.Put(call.path, headers, call.body, call.type);
  }

  CCloudSim sim;
  std::shared_ptr<CCloudSimAccounts> accounts;
  std::shared_ptr<CCloudSimUnits> units;
};

}  // namespace

// The resources behind a session, several at once, with the session's
// log-off in their midst. Before the handlers took the session's user in one
// step, a log-off between their check and their read of the user killed the
// service within a few hundred rounds. Five connections a round: the
// service's queue of connections not yet taken holds five, so no request
// waits for the client to knock again.
TEST_F(CloudSimSessionRace, ALogOffAmongItsOwnUploadsLeavesTheServiceAlive) {
  constexpr int kRounds = 600;
  constexpr size_t kBeside = 4;  // the session's requests beside its log-off
  const std::string picture = CCloudSimUnits::SolidPng(2, 2, 0x102030FFu);
  const std::string jsonex = "application/jsonex; charset=utf-8";
  int refused = 0;
  {
    // A list already there, so what is kept at the end never hangs on which
    // thread a single core happened to run first in each round.
    const std::string cookie = Logon();
    ASSERT_FALSE(cookie.empty());
    httplib::Client first("127.0.0.1", sim.Port());
    auto res = first.Put("/api/units/warnings", {{"Cookie", cookie}}, UnitList(kRounds, 0), jsonex);
    ASSERT_TRUE(res && res->status == 200) << "the first upload";
  }
  for (int round = 0; round < kRounds; ++round) {
    const std::string cookie = Logon();
    ASSERT_FALSE(cookie.empty()) << "round " << round << ": the logon failed";
    const httplib::Headers headers = {{"Cookie", cookie}};
    // Uploads of the list most rounds, as the client sends them; the other
    // resources of a session in turn.
    const std::vector<Call> kinds = {
        {"an upload of the warning list", "PUT", "/api/units/warnings", UnitList(round, 0), jsonex},
        {"an upload of the warning list", "PUT", "/api/units/warnings", UnitList(round, 1), jsonex},
        {"the list's time of change", "GET", "/api/units/warnings/lastupdatetime", "", ""},
        {"an upload of the board list", "PUT", "/api/units/dashboards", UnitList(round, 2), jsonex},
        {"an upload of the warning list", "PUT", "/api/units/warnings", UnitList(round, 3), jsonex},
        {"the inspection list", "GET", "/api/units/inspections", "", ""},
        {"a picture upload", "IMAGE", "/api/units/dashboards/" + std::string(32, 'A') + "/image", picture, ""},
        {"the owner's sync", "PUT", "/api/owner/sync", "{}", "application/json"},
    };
    std::vector<Call> calls;
    for (size_t i = 0; i < kBeside; ++i) calls.push_back(kinds[(round * kBeside + i) % kinds.size()]);
    // The log-off moves through the places: the thread that ends the start
    // latch runs on where there is one core, and each order is met there too.
    const size_t logoff = static_cast<size_t>(round) % (kBeside + 1);
    calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(logoff),
                 Call{"the session's log-off", "DELETE", "/api/auth", "", ""});
    std::vector<int> status(calls.size(), 0);
    std::latch start(static_cast<std::ptrdiff_t>(calls.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < calls.size(); ++i) {
      threads.emplace_back([&, i] {
        httplib::Client client("127.0.0.1", sim.Port());
        start.arrive_and_wait();
        auto res = Send(client, calls[i], headers);
        status[i] = res ? res->status : -1;
      });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < calls.size(); ++i) {
      ASSERT_TRUE(status[i] == 200 || status[i] == 401)
          << "round " << round << ": " << calls[i].what << " was answered " << status[i];
      if (status[i] == 401) ++refused;
    }
    ASSERT_EQ(status[logoff], 200) << "round " << round << ": the log-off itself was refused";
    // The ended session opens nothing any more.
    httplib::Client after("127.0.0.1", sim.Port());
    auto late = after.Get("/api/units/warnings/lastupdatetime", headers);
    ASSERT_TRUE(late) << "round " << round << ": the service no longer answers";
    ASSERT_EQ(late->status, 401);
  }
  ASSERT_TRUE(sim.IsRunning());
  // Some requests came after the log-off (else the test never met the race
  // it is about); the list kept is one whole upload.
  EXPECT_GT(refused, 0);
  EXPECT_EQ(units->MyUnits(kOwner, "units/warnings").size(), 1u);
  EXPECT_TRUE(units->LastUpdateMs(kOwner, "units/warnings").has_value());
}

// Two uploads of one list at once each make a new version: the second never
// answers the first's time of change.
TEST_F(CloudSimSessionRace, UploadsOfOneListAtOnceGetVersionsOfTheirOwn) {
  const std::string cookie = Logon();
  ASSERT_FALSE(cookie.empty());
  const httplib::Headers headers = {{"Cookie", cookie}};
  constexpr int kUploads = 6;
  std::vector<std::string> times(kUploads);
  std::latch start(kUploads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kUploads; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", sim.Port());
      const std::string body = UnitList(0, i);
      start.arrive_and_wait();
      auto res = client.Put("/api/units/warnings", headers, body, "application/jsonex; charset=utf-8");
      if (res && res->status == 200) times[i] = res->body;
    });
  }
  for (std::thread& t : threads) t.join();
  std::sort(times.begin(), times.end());
  for (int i = 0; i < kUploads; ++i) ASSERT_FALSE(times[i].empty()) << "upload " << i << " failed";
  EXPECT_EQ(std::unique(times.begin(), times.end()), times.end()) << "two uploads got one time of change";
}
