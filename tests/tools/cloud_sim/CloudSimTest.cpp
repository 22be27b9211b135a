// The loopback cloud service seen from a plain HTTP client: resources,
// sessions, the request checks, scripted faults and the idle stop.
#include <gtest/gtest.h>

#include <httplib.h>

#include "systemlib/system/systemapi.h"
#include "tools/cloud_sim/CCloudSim.h"

namespace {
// Checks the loopback service's core with four small resources that the fixture registers before
// the start: a fixed page, a logon, a framed report and one that names the session's user. Each
// handler fills the reply it is given, and the tests read the outcome through a plain HTTP client.
// TearDown drops the client, stops the service and then removes the test clock, so a test may
// install that clock without cleaning up.
class CloudSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The page holds two entries in i, whatever c says; the scripted faults test builds on that
    // number.
    sim.AddResource("GET", "page", [](const httplib::Request&, CCloudSimReply& reply) {
      reply.JSON({{"c", 5}, {"i", {{{"id", "A"}}, {{"id", "B"}}}}});
    });
    sim.AddResource("POST", "logon", [this](const httplib::Request& req, CCloudSimReply& reply) {
      // With exceptions off, broken JSON parses to a discarded value, which is not an object and
      // so gets the same 400. The checks run in this order because get<std::string> throws on a
      // value that is not a string.
      auto body = nlohmann::json::parse(req.body, nullptr, false);
      if (!body.is_object() || !body.contains("pw") || !body["pw"].is_string() ||
          !CCloudSim::IsDigest(body["pw"].get<std::string>())) {
        return reply.Fail(400, "密码错误");
      }
      // The session's cookie travels in this reply, so the reply has to be handed over here.
      sim.OpenSession("owner", reply);
      reply.Empty();
    });
    sim.AddResource("PUT", "report", [](const httplib::Request& req, CCloudSimReply& reply) {
      nlohmann::json doc;
      std::vector<std::optional<std::string>> parts;
      if (!CCloudSim::ReadJsonexRequest(req, &doc, &parts) || parts.size() != 1) return reply.Fail(400, "bad frame");
      // n is the size of the single part, or 0 when the part is absent.
      reply.JSON({{"id", doc["id"]}, {"n", parts[0] ? parts[0]->size() : 0}});
    });
    sim.AddResource("GET", "me", [this](const httplib::Request& req, CCloudSimReply& reply) {
      // RequireSession writes the 401 itself when there is no session, so the handler adds nothing
      // then.
      if (const std::optional<std::string> user = sim.RequireSession(req, reply)) reply.JSON(*user);
    });
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    client = std::make_unique<httplib::Client>("127.0.0.1", sim.Port());
  }
  void TearDown() override {
    client.reset();
    sim.Stop();
    SysTestClockRemove();
  }
  CCloudSim sim;
  std::unique_ptr<httplib::Client> client;
};
}  // namespace

TEST_F(CloudSimTest, ListensOnLoopbackUnderApi) {
  EXPECT_EQ(sim.BaseURL(), "http://127.0.0.1:" + std::to_string(sim.Port()) + "/api/");
  auto res = client->Get("/api/page?o=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
  auto received = sim.Received();
  ASSERT_EQ(received.size(), 1u);
  // The recorded path has lost its /api/ prefix but keeps the query.
  EXPECT_EQ(received[0].path, "page?o=1");
}

TEST_F(CloudSimTest, SessionsAndDigests) {
  auto res = client->Get("/api/me");
  EXPECT_EQ(res->status, 401);
  EXPECT_EQ(nlohmann::json::parse(res->body), CCloudSim::kNoSessionText);
  // The plain word is refused because the logon takes only a digest; the 32 hex digits further
  // down pass.
  res = client->Post("/api/logon", "{\"pw\":\"secret\"}", "application/json");
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(nlohmann::json::parse(res->body), "密码错误");
  res = client->Post("/api/logon", "{\"pw\":\"900150983cd24fb0d6963f7d28e17f72\"}", "application/json");
  ASSERT_EQ(res->status, 200);
  const std::string cookie = res->get_header_value("Set-Cookie");
  ASSERT_EQ(cookie.rfind("sid=", 0), 0u);
  // Only the name=value pair goes back, as a browser would send it; the attributes after the first
  // semicolon are for the client.
  res = client->Get("/api/me", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "\"owner\"");
  EXPECT_TRUE(CCloudSim::IsIdentifier("0123456789ABCDEF0123456789ABCDEF"));
  // Identifiers need upper-case hex digits; lower-case ones make the same text fail.
  EXPECT_FALSE(CCloudSim::IsIdentifier("0123456789abcdef0123456789ABCDEF"));
}

TEST_F(CloudSimTest, JsonexRequests) {
  std::string frame = CCloudSimReply::JsonexFrame("{\"id\":\"R\"}", {std::string("abc")});
  auto res = client->Put("/api/report", frame, "application/jsonex; charset=utf-8");
  EXPECT_EQ(res->body, "{\"id\":\"R\",\"n\":3}");
  // The frame still announces 3 bytes for its part but now carries 2, so it must be refused as a
  // whole and not read as a shorter part.
  frame.pop_back();  // a part cut short
  res = client->Put("/api/report", frame, "application/jsonex; charset=utf-8");
  EXPECT_EQ(res->status, 400);
}

TEST_F(CloudSimTest, ScriptedFaults) {
  // Faults for one resource are used up in the order they were scripted: the first request gets
  // the extra items, the next two get 503.
  sim.ScriptFault(CCloudSimFault::ExtraItems("page", 3));
  sim.ScriptFault(CCloudSimFault::Status("page", 503, "busy", 2));
  auto res = client->Get("/api/page");
  EXPECT_EQ(nlohmann::json::parse(res->body)["i"].size(), 5u);  // two asked for, three more
  for (int i = 0; i < 2; ++i) {
    res = client->Get("/api/page");
    EXPECT_EQ(res->status, 503);
    EXPECT_EQ(res->body, "\"busy\"");
  }
  sim.ScriptFault(CCloudSimFault::Of(ECloudSimFault::kWrongType, "page"));
  res = client->Get("/api/page");
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
  sim.ScriptFault(CCloudSimFault::Of(ECloudSimFault::kBadJSON, "page"));
  res = client->Get("/api/page");
  // The parse is told not to throw, so a broken body shows as a discarded value.
  EXPECT_TRUE(nlohmann::json::parse(res->body, nullptr, false).is_discarded());
  sim.ScriptFault(CCloudSimFault::Of(ECloudSimFault::kCutBody, "page"));
  res = client->Get("/api/page");
  EXPECT_FALSE(res);  // the connection closed before the announced length
  res = client->Get("/api/page");
  EXPECT_EQ(res->status, 200);  // faults are used up
}

TEST_F(CloudSimTest, StopsWhenIdle) {
  // SetUp started the service on the real clock, so it is stopped and started again once the test
  // clock is in place.
  sim.Stop();
  SysTestClockInstall(1000, 1700000000);
  CCloudSimOptions options;
  options.idleStopMs = 60000;
  ASSERT_TRUE(sim.Start(options));
  SysTestClockAdvance(59999);
  EXPECT_FALSE(sim.CheckIdle());
  httplib::Client c("127.0.0.1", sim.Port());
  ASSERT_TRUE(c.Get("/api/page"));  // a request starts the idle time over
  // 119998 ms have now passed since the start but only 59999 since the request, so the service
  // stays up.
  SysTestClockAdvance(59999);
  EXPECT_FALSE(sim.CheckIdle());
  // This millisecond makes exactly 60000 since the request: the limit itself already counts as
  // idle, and CheckIdle then stops the service.
  SysTestClockAdvance(1);
  EXPECT_TRUE(sim.CheckIdle());
  EXPECT_FALSE(sim.IsRunning());
}
