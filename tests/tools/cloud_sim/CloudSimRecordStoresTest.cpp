// The simulated service's record resources as a plain HTTP client sees
// them: what they refuse, their pages, and their pictures and dates.
#include <gtest/gtest.h>

#include <httplib.h>

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimPaging.h"
#include "tools/cloud_sim/CCloudSimProviderStore.h"
#include "tools/cloud_sim/CCloudSimReply.h"
#include "tools/cloud_sim/CCloudSimSampleStore.h"
#include "tools/cloud_sim/CloudSimResources.h"

namespace {

// Runs the simulated service on a loopback port and calls its sample and provider resources over
// HTTP. The fixture installs both stores before the start and keeps pointers to them, so a test
// can seed records directly or check what a request left behind. Its requests carry no session and
// are still served, while the last test installs the full set of resources and is asked for a
// logon. This one identifier stands in for vehicle, sample and owner alike in the paths.
const std::string kVehicle = "0123456789ABCDEF0123456789ABCDEF";

class CloudSimRecordStores : public ::testing::Test {
 protected:
  void SetUp() override {
    samples = CCloudSimSampleStore::Install(sim);
    providers = CCloudSimProviderStore::Install(sim);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // against a service that did not start.
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    // The port is read after Start, when the service is listening.
    client = std::make_unique<httplib::Client>("127.0.0.1", sim.Port());
  }
  CCloudSim sim;
  std::shared_ptr<CCloudSimSampleStore> samples;
  std::shared_ptr<CCloudSimProviderStore> providers;
  std::unique_ptr<httplib::Client> client;
};

// Each row spoils one thing in a request. The malformed ones expect 400; the last is well formed
// but names a file that was not stored, so it expects 404.
TEST_F(CloudSimRecordStores, RefusesWhatTheClientNeverSends) {
  struct Case {
    const char* what;
    std::string method, path, body, type;
    int status;
  } cases[] = {
      {"a page without its dates", "GET", "/api/vehicles/" + kVehicle + "/samples?offset=0&limit=5", "", "", 400},
      {"a malformed date", "GET",
       "/api/vehicles/" + kVehicle + "/samples?offset=0&limit=5&start=2015-03-01&end=2015-03-01T00:00:00.000Z", "",
       "", 400},
      {"a negative offset", "GET",
       "/api/sps/7/proclamations?offset=-1&limit=5&start=2015-03-01T00:00:00.000Z&end=2015-03-01T00:00:00.000Z", "",
       "", 400},
      {"a provider id that is no number", "GET",
       "/api/sps/x7/proclamations?offset=0&limit=5&start=2015-03-01T00:00:00.000Z&end=2015-03-01T00:00:00.000Z", "",
       "", 400},
      {"a sample as plain JSON", "POST", "/api/vehicles/" + kVehicle + "/samples", "{\"id\":\"" + kVehicle + "\"}",
       "application/json", 400},
      {"a sample without its file", "POST", "/api/vehicles/" + kVehicle + "/samples",
       CCloudSimReply::JsonexFrame("{\"id\":\"" + kVehicle + "\"}", {std::nullopt}), "application/jsonex", 400},
      {"an appointment without its time", "POST", "/api/vehicles/" + kVehicle + "/maintenances/appointments/7",
       "{\"n\":\"a\"}", "application/json", 400},
      {"statistics without their grouping", "GET", "/api/vehicles/" + kVehicle + "/stats/travel?startTime=0&endTime=1",
       "", "", 400},
      {"an unknown sample file", "GET", "/api/vehicles/samples/" + kVehicle + "/data", "", "", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A GET row's body and type are not sent, which is why those rows leave them empty.
    httplib::Result res = c.method == "GET" ? client->Get(c.path) : client->Post(c.path, c.body, c.type);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
  }
  // A refusal must come before anything is stored: after all the rows both stores are still empty,
  // also for provider 7, which the appointment row addressed.
  EXPECT_TRUE(samples->Samples().empty());
  EXPECT_TRUE(providers->Filed("maintenances", kVehicle, 7).empty());
}

TEST_F(CloudSimRecordStores, ProvidersPicturesAndDates) {
  auto list = client->Get("/api/sps/" + kVehicle);
  ASSERT_TRUE(list);
  // With nothing seeded the list holds the one default provider.
  EXPECT_EQ(nlohmann::json::parse(list->body), nlohmann::json::array({CCloudSimProviderStore::DefaultProvider()}));
  // A list set to empty is not the same as one never set: it answers [] and does not fall back to
  // the default.
  providers->SetProviders(kVehicle, {});
  EXPECT_EQ(client->Get("/api/sps/" + kVehicle)->body, "[]");

  auto logo = client->Get("/api/sps/logo/ANY");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->get_header_value("Content-Type"), "image/png");
  // No logo was stored under this name, so the built-in picture is served.
  EXPECT_EQ(logo->body, CCloudSimProviderStore::BuiltInPNG());

  // Each value must survive formatting and parsing to the millisecond: the epoch, a time with a
  // fraction of 123, the last millisecond of 1969 and the start of 2100. For -1 the text has to
  // round down to 23:59:59.999 of the day before.
  for (int64_t ms : {int64_t{0}, int64_t{1425168000123}, int64_t{-1}, int64_t{4102444800000}}) {
    EXPECT_EQ(CCloudSimPage::ParseDate(CCloudSimPage::FormatDate(ms)), ms);
  }
  EXPECT_EQ(CCloudSimPage::FormatDate(1425168000000), "2015-03-01T00:00:00.000Z");
}

// A booking names a day to come; the provider lists it from the moment it came
// in, not only once that day has begun.
TEST_F(CloudSimRecordStores, ABookingForADayToComeIsListedFromWhenItCameIn) {
  // One path serves both ways: a POST files a booking with provider 7, a GET lists a page of them.
  const std::string path = "/api/vehicles/" + kVehicle + "/maintenances/appointments/7";
  auto filed = client->Post(path, R"({"a":"2099-01-01T00:00:00.000Z","n":"brakes"})", "application/json");
  ASSERT_TRUE(filed);
  ASSERT_EQ(filed->status, 200);
  // Seeded straight into the store, so it has no moment of coming in: dated by its day alone.
  providers->File("maintenances", kVehicle, 7, {{"a", "2099-02-01T00:00:00.000Z"}, {"n", "seeded"}});

  // The range ends in 2098, before both booked days in 2099. The posted booking is found by its
  // arrival, taken from the real clock; the seeded one has only its day, 2099-02-01, and stays
  // out, so the count is 1.
  auto page = client->Get(path + "?offset=0&limit=20&start=2014-06-01T00:00:00.000Z&end=2098-01-01T00:00:00.000Z");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  const auto doc = nlohmann::json::parse(page->body);
  ASSERT_EQ(doc["c"], 1) << page->body;
  EXPECT_EQ(doc["i"][0]["n"], "brakes");

  // A range that ended before 2014's first days lists neither.
  auto before = client->Get(path + "?offset=0&limit=20&start=2000-01-01T00:00:00.000Z&end=2001-01-01T00:00:00.000Z");
  ASSERT_TRUE(before);
  EXPECT_EQ(nlohmann::json::parse(before->body)["c"], 0);
}

TEST(CloudSimAllResources, RecordsAskForALogon) {
  CCloudSim sim;
  CloudSimInstallAllResources(sim);
  ASSERT_TRUE(sim.Start(CCloudSimOptions()));
  httplib::Client client("127.0.0.1", sim.Port());
  // The same path that the fixture's service answers without a cookie is refused here.
  auto res = client.Get("/api/sps/" + kVehicle);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);
}

}  // namespace
