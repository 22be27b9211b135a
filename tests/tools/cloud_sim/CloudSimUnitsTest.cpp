// The loopback service's unit and skin resources seen from a plain HTTP
// client: catalogue pages in three orders, files and pictures, the user's
// lists behind a session, and shared units joining the catalogue.
#include <gtest/gtest.h>

#include <httplib.h>

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimReply.h"
#include "tools/cloud_sim/CCloudSimUnits.h"

namespace {
// Pads to 32 upper-case hex digits, the form the units in these tests carry as their id: Id(5) is
// 31 zeros and a 5. The 40-byte buffer has room for the digits and the closing zero.
std::string Id(int n) {
  char text[40];
  snprintf(text, sizeof(text), "%032X", n);
  return text;
}

class CloudSimUnitsTest : public ::testing::Test {
 protected:
  // Routes and catalogue items are registered before Start, so the first request already finds
  // them all.
  void SetUp() override {
    units = CloudSimInstallUnitResources(sim);
    // Stands in for a real logon: it opens a session for the user "owner", the same name under
    // which the last test asks for the stored list.
    sim.AddResource("POST", "testlogon", [this](const httplib::Request&, CCloudSimReply& reply) {
      sim.OpenSession("owner", reply);
      reply.Empty();
    });
    // The id counts from 1, but picture and data count from 0: Id(2) goes with "P1" and "data1".
    for (int i = 0; i < 5; ++i) {
      CCloudSimUnits::Item item;
      item.fields = {{"id", Id(i + 1)}, {"t", "unit"}, {"i", "P" + std::to_string(i)}};
      item.timeMs = 1000 * i;     // newest last
      item.downloads = 10 - i;    // most downloaded first
      // Gives Id(2) and Id(4) one recommendation each and the other three none.
      item.recommends = i % 2;
      item.data = "data" + std::to_string(i);
      item.picture = CCloudSimUnits::SolidPng(2, 2, 0xFF0000FFu);
      units->AddCatalogueItem("units/inspections", item);
    }
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    // Built after Start, because the client needs the port of the running service.
    client = std::make_unique<httplib::Client>("127.0.0.1", sim.Port());
  }
  // The logon handler holds this, so the service is stopped here, while the fixture's members
  // still exist.
  void TearDown() override {
    client.reset();
    sim.Stop();
  }
  // Returns the ids in page order and puts the count "c" into total. On a failed request or a
  // status other than 200 the list is empty and total keeps its old value, so an empty list alone
  // does not prove a good reply.
  std::vector<std::string> PageIds(const std::string& target, int* total) {
    auto res = client->Get(("/api/" + target).c_str());
    EXPECT_TRUE(res);
    std::vector<std::string> ids;
    if (!res || res->status != 200) return ids;
    auto page = nlohmann::json::parse(res->body);
    *total = page["c"].get<int>();
    for (const auto& item : page["i"]) ids.push_back(item["id"].get<std::string>());
    return ids;
  }
  CCloudSim sim;
  std::shared_ptr<CCloudSimUnits> units;
  std::unique_ptr<httplib::Client> client;
};
}  // namespace

TEST_F(CloudSimUnitsTest, CataloguePagesInThreeOrders) {
  int total = 0;
  // Times run from 0 to 4000 ms, so the newest two are Id(5) and Id(4). The total counts the whole
  // catalogue, not the page.
  EXPECT_EQ(PageIds("units/inspections/bytime?offset=0&limit=2", &total), (std::vector<std::string>{Id(5), Id(4)}));
  EXPECT_EQ(total, 5);
  // Downloads fall from 10 to 6; skipping three leaves those with 7 and 6. A limit past the end
  // just gives a shorter page.
  EXPECT_EQ(PageIds("units/inspections/bydownloads?offset=3&limit=10", &total),
            (std::vector<std::string>{Id(4), Id(5)}));
  // Both have one recommendation, so this also fixes the order of a tie: Id(2) comes before the
  // newer Id(4).
  EXPECT_EQ(PageIds("units/inspections/byrecommends?offset=0&limit=2", &total),
            (std::vector<std::string>{Id(2), Id(4)}));
  // The total still holds the inspections' count here; only a page that was read can turn it to 0.
  EXPECT_TRUE(PageIds("units/warnings/bytime?offset=0&limit=2", &total).empty());
  EXPECT_EQ(total, 0);
  // Asked directly, since PageIds does not hand back the status.
  auto bad = client->Get("/api/units/inspections/bytime?offset=-1&limit=2");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);

  auto data = client->Get(("/api/units/inspections/" + Id(2) + "/data").c_str());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->body, "data1");
  auto picture = client->Get("/api/units/inspections/image/P1");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(picture->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(client->Get("/api/units/inspections/image/none")->status, 404);
}

TEST_F(CloudSimUnitsTest, UserListsNeedASessionAndSharedUnitsJoinTheCatalogue) {
  EXPECT_EQ(client->Get("/api/units/dashboards")->status, 401);
  EXPECT_EQ(client->Get("/api/units/dashboards/lastupdatetime")->status, 401);
  auto logon = client->Post("/api/testlogon", "", "application/json");
  ASSERT_TRUE(logon);
  std::string cookie = logon->get_header_value("Set-Cookie");
  // Only the name=value pair before the first ';' goes back to the service; the attributes after
  // it are not part of a Cookie header.
  cookie = cookie.substr(0, cookie.find(';'));
  httplib::Headers headers = {{"Cookie", cookie}};

  auto never = client->Get("/api/units/dashboards/lastupdatetime", headers);
  ASSERT_TRUE(never);
  EXPECT_EQ(never->body, "\"1970-01-01T00:00:00.000Z\"");  // a list never stored

  // The two units differ in "s": the one with 2 joins the catalogue, the one with 1 stays in the
  // user's own list.
  nlohmann::json list = nlohmann::json::array({{{"id", Id(7)}, {"t", "mine"}, {"s", 1}},
                                               {{"id", Id(8)}, {"t", "shared"}, {"s", 2}}});
  // The frame carries the JSON and one part for each unit, in list order: "f7" for Id(7), "f8" for
  // Id(8).
  const std::string body = CCloudSimReply::JsonexFrame(list.dump(), {std::string("f7"), std::string("f8")});
  auto put = client->Put("/api/units/dashboards", headers, body, "application/jsonex; charset=utf-8");
  ASSERT_TRUE(put);
  ASSERT_EQ(put->status, 200);
  auto again = client->Get("/api/units/dashboards/lastupdatetime", headers);
  // The reply to the PUT is the list's new update time, in the same form the GET gives.
  EXPECT_EQ(again->body, put->body);

  auto get = client->Get("/api/units/dashboards", headers);
  ASSERT_TRUE(get);
  std::string json;
  std::vector<std::optional<std::string>> parts;
  ASSERT_TRUE(CCloudSimReply::ReadJsonex(get->body, &json, &parts));
  EXPECT_EQ(nlohmann::json::parse(json), list);
  EXPECT_EQ(parts, (std::vector<std::optional<std::string>>{"f7", "f8"}));
  EXPECT_EQ(units->CatalogueSize("units/dashboards"), 1u);  // only the shared one

  // A unit whose id is not one is refused; the list stays.
  nlohmann::json bad = nlohmann::json::array({{{"id", "../x"}}});
  auto refused = client->Put("/api/units/dashboards", headers, CCloudSimReply::JsonexFrame(bad.dump(), {std::nullopt}),
                             "application/jsonex; charset=utf-8");
  EXPECT_EQ(refused->status, 400);
  // Still the two units of the accepted PUT: a refused list replaces nothing.
  EXPECT_EQ(units->MyUnits("owner", "units/dashboards").size(), 2u);
}
