// The REST caller against the loopback service: headers and bodies on the
// wire, answers and their checks, cookies, size caps, time-outs, https
// trust, and the serial queue "ARHttpClient".
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "client/cloud/ARHTTPClient.h"
#include "client/cloud/ARJSONHelper.h"
#include "client/cloud/OBDAPIClient.h"
#include "tests/client/cloud/CloudTestModels.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimCert.h"

namespace {

// Runs ARHTTPClient against a real HTTP service inside the test process. The fixture registers the
// routes before the service starts; a test then starts it, builds clients from its address, queues
// calls and waits for each client's queue to drain. Callbacks store the answer in an Outcome, or
// in locals of the test, on the client's own thread and without a lock, so results may be read
// only after WaitUntilAllOperationsAreFinished. Scripted faults take the place of a route's normal
// answer, and the service's record of received requests shows what really went over the wire.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reads the calling thread's own name, so a callback can record which thread ran it. The buffer
// starts zeroed: if the lookup fails the result is an empty string, which matches no expected
// name.
std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

// What one call ended with.
struct Outcome {
  // Set by either callback, while success is set by OnSuccess alone. Done without success is
  // therefore a reported failure, and neither means that no callback ran.
  bool done = false;
  bool success = false;
  std::string thread;
  ARJSONResult result;
  ARError error;
  nlohmann::json errorJSON;
  int status = 0;
  std::vector<uint8_t> raw;

  // The callback keeps a pointer to this Outcome, so the Outcome must stay in place until the
  // client has finished the call. The answer is copied out because the arguments are only
  // references.
  ARHTTPClient::Success OnSuccess() {
    return [this](const CHttpRequest&, const CHttpResponse& response, const ARJSONResult& r) {
      done = success = true;
      thread = ThreadName();
      result = r;
      status = response.StatusCode();
    };
  }
  // Leaves success false and keeps both forms of the failure: the error itself and the body the
  // client decoded from the answer.
  ARHTTPClient::Failure OnFailure() {
    return [this](const CHttpRequest&, const CHttpResponse& response, const ARError& e, const nlohmann::json& body) {
      done = true;
      thread = ThreadName();
      error = e;
      errorJSON = body;
      status = response.StatusCode();
    };
  }
};

// A passing call never waits on this bound, so it is as long as a loaded
// machine needs: a handshake that reads the system's trusted authorities
// took more than 5 s under the thread checker beside the rest of the suite.
CHttpSettings BoundedSettings() {
  CHttpSettings settings;
  settings.timeoutMs = 60000;
  return settings;
}

class ARHTTPClientTest : public ::testing::Test {
 protected:
  // Only registers routes. Starting is left to each test, because the https test needs its own
  // options and certificates.
  void SetUp() override {
    sim.AddResource("PUT", R"(reports/(\w+))", [](const httplib::Request&, CCloudSimReply& reply) { reply.Empty(); });
    sim.AddResource("GET", "empty", [](const httplib::Request&, CCloudSimReply& reply) { reply.Empty(); });
    sim.AddResource("GET", "html", [](const httplib::Request&, CCloudSimReply& reply) {
      reply.Raw(200, "text/html", "<html></html>");
    });
    sim.AddResource("GET", "textjson", [](const httplib::Request&, CCloudSimReply& reply) {
      reply.Raw(200, "text/json", "{\"id\":\"A\"}");
    });
    // The path capture comes back as the id and the binary travels as a separate part: report/R1
    // answers id "R1" with one part, "file-bytes".
    sim.AddResource("GET", R"(report/(\w+))", [](const httplib::Request& req, CCloudSimReply& reply) {
      reply.Jsonex({{"id", std::string(req.matches[1])}, {"s", 3}}, {std::string("file-bytes")});
    });
    // Echoes the query's o as the id of a single item, so page?o=20&l=10 answers a count of 99 and
    // one item with id "20". This shows that the query string reached the service.
    sim.AddResource("GET", "page", [](const httplib::Request& req, CCloudSimReply& reply) {
      reply.JSON({{"c", 99}, {"i", {{{"id", req.get_param_value("o")}}}}});
    });
    // The length is given because the data holds a zero byte: built from the bare literal, the
    // string would end after four bytes instead of six.
    sim.AddResource("GET", "blob", [](const httplib::Request&, CCloudSimReply& reply) {
      reply.Raw(200, "image/png", std::string("\x89PNG\0\1", 6));
    });
    sim.AddResource("POST", "logon", [this](const httplib::Request&, CCloudSimReply& reply) {
      sim.OpenSession("owner", reply);
      reply.Empty();
    });
    // Without a session RequireSession yields no user and the handler adds nothing; the caller
    // then sees the 401 already put in the reply.
    sim.AddResource("GET", "me", [this](const httplib::Request& req, CCloudSimReply& reply) {
      if (const std::optional<std::string> user = sim.RequireSession(req, reply)) reply.JSON({{"u", *user}});
    });
    // Answers with what it parsed from the upload, so the test can check the part's file name,
    // type and size from the reply alone.
    sim.AddResource("PUT", "avatar", [](const httplib::Request& req, CCloudSimReply& reply) {
      const httplib::MultipartFormData* part = CCloudSim::Part(req, "file");
      if (part == nullptr) return reply.Fail(400, "no file");
      reply.JSON({{"name", part->filename}, {"type", part->content_type}, {"size", part->content.size()}});
    });
  }

  void StartHttp() { ASSERT_TRUE(sim.Start(CCloudSimOptions())); }

  // mkdtemp overwrites the six X characters in place, so the string holds the real folder name
  // only after the call. The folder is remembered for TearDown to delete.
  std::string Temp() {
    std::string dir = testing::TempDir() + "ar_http_XXXXXX";
    EXPECT_NE(mkdtemp(dir.data()), nullptr);
    folders.push_back(dir);
    return dir;
  }

  void TearDown() override {
    // The service stops before the folders go, since they may hold the certificate files it was
    // started with. Some tests have stopped it already, so a second Stop has to be harmless.
    sim.Stop();
    for (const auto& f : folders) std::filesystem::remove_all(f);
  }

  CCloudSim sim;
  std::vector<std::string> folders;
};

}  // namespace

TEST_F(ARHTTPClientTest, BinaryModelGoesAsJsonex) {
  StartHttp();
  ARHTTPClient client(sim.BaseURL(), BoundedSettings());
  OBDTestReportModel report;
  report.reportID = "0123456789ABCDEF0123456789ABCDEF";
  report.data = Bytes("report-file");
  Outcome out;
  client.PutPath("reports/0123456789ABCDEF0123456789ABCDEF", ARJSONBody::Model(report), nullptr, nullptr,
                 out.OnSuccess(), out.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  ASSERT_TRUE(out.success) << out.error.Description();
  EXPECT_TRUE(out.result.IsNone());  // 200 with an empty body: success, no result
  EXPECT_EQ(out.thread, "ARHttpClient");

  // Exactly one recorded request also rules out a silent repeat of the PUT.
  auto received = sim.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "PUT");
  EXPECT_EQ(received[0].Header("Content-Type"), "application/jsonex; charset=utf-8");
  EXPECT_EQ(received[0].Header("Accept"), "application/json");
  std::string json;
  std::vector<std::optional<std::string>> parts;
  // Splits the body back into its JSON text and binary parts. The JSON is compared as exact text,
  // so the report's data turning up there as well, or any extra key, fails the test.
  ASSERT_TRUE(CCloudSimReply::ReadJsonex(received[0].body, &json, &parts));
  EXPECT_EQ(json, "{\"id\":\"0123456789ABCDEF0123456789ABCDEF\"}");
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], std::string("report-file"));
}

TEST_F(ARHTTPClientTest, AnswersAndTheirChecks) {
  StartHttp();
  ARHTTPClient client(sim.BaseURL(), BoundedSettings());
  // Five independent calls share one wait. Each has its own Outcome, so the order in which they
  // finish does not matter.
  Outcome html, textjson, report, page, notFound;
  client.GetPath("html", nullptr, html.OnSuccess(), html.OnFailure());
  client.GetPath("textjson", &OBDTestReportModel::ClassInfo(), textjson.OnSuccess(), textjson.OnFailure());
  client.GetPath("report/R1", &OBDTestReportModel::ClassInfo(), report.OnSuccess(), report.OnFailure());
  client.GetPath("page?o=20&l=10", &OBDQueryResultOfTestReportModel::ClassInfo(), page.OnSuccess(), page.OnFailure());
  client.GetPath("nowhere", nullptr, notFound.OnSuccess(), notFound.OnFailure());
  client.WaitUntilAllOperationsAreFinished();

  // text/html fails on its content type, before any decoding.
  ASSERT_TRUE(html.done);
  EXPECT_FALSE(html.success);
  EXPECT_EQ(html.error.Domain(), kHttpNetworkingErrorDomain);
  EXPECT_EQ(html.error.Code(), kHttpErrCannotDecodeContentData);
  EXPECT_EQ(*html.error.Find(kHttpErrRecoverySuggestionKey), "<html></html>");

  // text/json passes the check but the decoder knows only the application types.
  EXPECT_FALSE(textjson.success);
  EXPECT_EQ(textjson.error.Domain(), "ARJSONErrorDomain");
  EXPECT_EQ(textjson.error.Code(), 2);

  ASSERT_TRUE(report.success) << report.error.Description();
  const auto* model = report.result.As<OBDTestReportModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(*model->reportID, "R1");
  // The bytes come from the binary part of the answer, not from its JSON, and the decoder has to
  // join both into one model.
  EXPECT_EQ(model->data, Bytes("file-bytes"));
  auto received = sim.Received();
  for (const auto& r : received) {
    if (r.path == "report/R1") {
      EXPECT_EQ(r.Header("Content-Type"), "");  // no body, no type added
    }
  }

  ASSERT_TRUE(page.success);
  auto* result = page.result.As<OBDQueryResultOfTestReportModel>();
  ASSERT_NE(result, nullptr);
  // The count comes from the answer's "c" and the items from its "i"; 99 against a single item
  // shows that the total is not taken from the list's length.
  EXPECT_EQ(result->totalCount.IntValue(), 99);
  EXPECT_EQ(*result->Items().at(0)->reportID, "20");

  EXPECT_FALSE(notFound.success);
  // The HTTP status stays readable on the response, while the error carries the client's own code
  // for a bad answer.
  EXPECT_EQ(notFound.status, 404);
  EXPECT_EQ(notFound.error.Code(), kHttpErrBadServerResponse);
}

TEST_F(ARHTTPClientTest, FailureTextsReachTheError) {
  StartHttp();
  // The fault answers in place of the route. With no session the route itself would give 401, so
  // the 400 below can only come from the script.
  sim.ScriptFault(CCloudSimFault::Status("me", 400, "密码错误"));
  ARHTTPClient client(sim.BaseURL(), BoundedSettings());
  Outcome out;
  client.GetPath("me", nullptr, out.OnSuccess(), out.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  ASSERT_TRUE(out.done);
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.status, 400);
  // The server's text is kept twice: inside the recovery suggestion, where it is searched for, and
  // as a decoded JSON string, which has to match exactly.
  EXPECT_NE(out.error.Find(kHttpErrRecoverySuggestionKey)->find("密码错误"), std::string::npos);
  EXPECT_EQ(out.errorJSON, "密码错误");
}

TEST_F(ARHTTPClientTest, SessionCookieReturnsOnTheNextCall) {
  StartHttp();
  ARHTTPClient client(sim.BaseURL(), BoundedSettings());
  Outcome before, logon, after;
  client.GetPath("me", nullptr, before.OnSuccess(), before.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  client.PostPath("logon", ARJSONBody(), nullptr, nullptr, logon.OnSuccess(), logon.OnFailure());
  // The logon must be complete before the next call is queued; otherwise that request could leave
  // before the session cookie has been stored.
  client.WaitUntilAllOperationsAreFinished();
  client.GetPath("me", nullptr, after.OnSuccess(), after.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  EXPECT_FALSE(before.success);
  EXPECT_EQ(before.status, 401);
  EXPECT_TRUE(logon.success);
  ASSERT_TRUE(after.success) << after.error.Description();
  EXPECT_EQ((*after.result.JSON())["u"], "owner");

  // The jar is the client's own, in memory: another client has no session.
  ARHTTPClient other(sim.BaseURL(), BoundedSettings());
  Outcome fresh;
  other.GetPath("me", nullptr, fresh.OnSuccess(), fresh.OnFailure());
  other.WaitUntilAllOperationsAreFinished();
  EXPECT_EQ(fresh.status, 401);
}

TEST_F(ARHTTPClientTest, TransferFaults) {
  StartHttp();
  CHttpSettings settings = BoundedSettings();
  // The cap is set per kind of body. The 10000-byte answer scripted below exceeds these 4096 bytes
  // and must fail on its size.
  settings.maxBodyBytes[kHttpBodyJSON] = 4096;
  ARHTTPClient client(sim.BaseURL(), settings);
  CHttpSettings hastySettings = BoundedSettings();
  // A time-out belongs to a client's settings, so the slow call gets a client of its own. 150 ms
  // is well below the scripted 600 ms delay, and the other calls keep the long bound.
  hastySettings.timeoutMs = 150;
  ARHTTPClient hasty(sim.BaseURL(), hastySettings);
  // Each fault is tied to a path, so every call meets its own fault whatever order the requests
  // arrive in.
  sim.ScriptFault(CCloudSimFault::BigBody("empty", 10000));
  sim.ScriptFault(CCloudSimFault::Delay("html", 600));
  sim.ScriptFault(CCloudSimFault::Of(ECloudSimFault::kCutBody, "page"));
  sim.ScriptFault(CCloudSimFault::Of(ECloudSimFault::kBadJSON, "me"));
  Outcome big, slow, cut, bad;
  client.GetPath("empty", nullptr, big.OnSuccess(), big.OnFailure());
  hasty.GetPath("html", nullptr, slow.OnSuccess(), slow.OnFailure());
  client.GetPath("page", nullptr, cut.OnSuccess(), cut.OnFailure());
  client.GetPath("me", nullptr, bad.OnSuccess(), bad.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  hasty.WaitUntilAllOperationsAreFinished();
  EXPECT_FALSE(big.success);
  EXPECT_EQ(big.error.Code(), kHttpErrDataLengthExceedsMaximum);
  EXPECT_FALSE(slow.success);
  EXPECT_EQ(slow.error.Code(), kHttpErrTimedOut);
  EXPECT_FALSE(cut.success);
  // A body cut short is a transfer error. The malformed JSON below arrives whole and fails only in
  // parsing, hence its different error domain.
  EXPECT_EQ(cut.error.Domain(), kHttpURLErrorDomain);
  EXPECT_FALSE(bad.success);
  EXPECT_EQ(bad.error.Domain(), "NSCocoaErrorDomain");
}

TEST_F(ARHTTPClientTest, AddressesThatCannotBeUsed) {
  StartHttp();
  // The address is taken while the service runs, because it includes the port. After the stop
  // nothing listens there and the connection is refused.
  const std::string closed = sim.BaseURL();
  sim.Stop();
  ARHTTPClient refused(closed, BoundedSettings());
  // This host lies in a block reserved for documentation, so no real machine is contacted even if
  // the client did try to connect.
  ARHTTPClient remote("http://192.0.2.1/api/", BoundedSettings());
  ARHTTPClient none("", BoundedSettings());
  Outcome a, b, c;
  refused.GetPath("empty", nullptr, a.OnSuccess(), a.OnFailure());
  remote.GetPath("empty", nullptr, b.OnSuccess(), b.OnFailure());
  none.GetPath("empty", nullptr, c.OnSuccess(), c.OnFailure());
  refused.WaitUntilAllOperationsAreFinished();
  remote.WaitUntilAllOperationsAreFinished();
  none.WaitUntilAllOperationsAreFinished();
  // Even a call that cannot be sent must end in a callback; a caller would otherwise wait for an
  // answer forever.
  ASSERT_TRUE(a.done && b.done && c.done);
  EXPECT_EQ(a.error.Code(), kHttpErrNotConnectedToInternet);
  EXPECT_NE(a.error.Description().find("断开与互联网的连接"), std::string::npos);
  // Plain http to another host never leaves the machine.
  EXPECT_EQ(b.error.Code(), kHttpErrSecureConnectionRequired);
  EXPECT_EQ(c.error.Code(), kHttpErrUnsupportedURL);
}

TEST_F(ARHTTPClientTest, HttpsTrustsOnlyItsAuthority) {
  const std::string dir = Temp();
  CCloudSimCertFiles good, otherHost, stranger;
  // Each call writes a server certificate for the listed names and the file of the authority
  // behind it. The three sets differ in one respect each: the right one, one for a wrong host
  // name, and one from an unrelated authority.
  ASSERT_TRUE(CCloudSimCert::MakeTestCertificates(dir, "good-", {"127.0.0.1", "localhost"}, &good));
  ASSERT_TRUE(CCloudSimCert::MakeTestCertificates(dir, "other-", {"example.invalid"}, &otherHost));
  ASSERT_TRUE(CCloudSimCert::MakeTestCertificates(dir, "stranger-", {"127.0.0.1"}, &stranger));

  CCloudSimOptions options;
  options.https = true;
  options.certFile = good.certFile;
  options.keyFile = good.keyFile;
  ASSERT_TRUE(sim.Start(options));
  // rfind from position 0 is a prefix test. The port is left out of the comparison because it is
  // not fixed here.
  ASSERT_EQ(sim.BaseURL().rfind("https://127.0.0.1:", 0), 0u);

  CHttpSettings trusting = BoundedSettings();
  trusting.caFile = good.caFile;
  CHttpSettings wrongAuthority = BoundedSettings();
  wrongAuthority.caFile = stranger.caFile;
  // The second client names no authority file, so it falls back on the system's authorities, which
  // do not know the one made for this test.
  ARHTTPClient ok(sim.BaseURL(), trusting), system(sim.BaseURL(), BoundedSettings()),
      wrong(sim.BaseURL(), wrongAuthority);
  Outcome a, b, c;
  ok.GetPath("empty", nullptr, a.OnSuccess(), a.OnFailure());
  system.GetPath("empty", nullptr, b.OnSuccess(), b.OnFailure());
  wrong.GetPath("empty", nullptr, c.OnSuccess(), c.OnFailure());
  ok.WaitUntilAllOperationsAreFinished();
  system.WaitUntilAllOperationsAreFinished();
  wrong.WaitUntilAllOperationsAreFinished();
  EXPECT_TRUE(a.success) << a.error.Description();
  EXPECT_FALSE(b.success);
  EXPECT_EQ(b.error.Code(), kHttpErrServerCertificateUntrusted);
  // A look-alike authority (same name, another key): the signature check fails
  // in the handshake, and that is an invalid certificate, not an SSL error.
  EXPECT_FALSE(c.success);
  EXPECT_EQ(c.error.Code(), kHttpErrServerCertificateUntrusted) << c.error.Description();

  // A certificate for another host, from the trusted authority: refused.
  sim.Stop();
  options.certFile = otherHost.certFile;
  options.keyFile = otherHost.keyFile;
  ASSERT_TRUE(sim.Start(options));
  CHttpSettings otherTrust = BoundedSettings();
  // Trusts the authority that issued this very certificate, which leaves the host name as the only
  // reason to refuse it.
  otherTrust.caFile = otherHost.caFile;
  // The address is read again after the restart, since the port may have changed.
  ARHTTPClient host(sim.BaseURL(), otherTrust);
  Outcome d;
  host.GetPath("empty", nullptr, d.OnSuccess(), d.OnFailure());
  host.WaitUntilAllOperationsAreFinished();
  EXPECT_FALSE(d.success);
  EXPECT_EQ(d.error.Code(), kHttpErrServerCertificateUntrusted);
}

TEST_F(ARHTTPClientTest, BlocksRunOneAtATimeOnTheClientsQueue) {
  StartHttp();
  sim.ScriptFault(CCloudSimFault::Delay("empty", 20, 4));
  CHttpSettings settings = BoundedSettings();
  // Up to eight transfers may run side by side, so answers can arrive together and the client has
  // to line up the callbacks itself.
  settings.maxConcurrent = 8;
  ARHTTPClient client(sim.BaseURL(), settings);
  // Plain counters: ThreadSanitizer reports any two blocks that overlap.
  int inside = 0, overlaps = 0, calls = 0, offQueue = 0;
  auto enter = [&] {
    // A block that runs alone raises the count from 0 to 1. If a second entered before the first
    // had left, it would see 2 and count as an overlap.
    if (++inside != 1) ++overlaps;
    if (ThreadName() != "ARHttpClient") ++offQueue;
    ++calls;
    --inside;
  };
  for (int i = 0; i < 24; ++i) {
    // Spreads 24 calls evenly, eight to each path. "nowhere" ends in a 404, so failure callbacks
    // are mixed in with the successes.
    const std::string path = i % 3 == 0 ? "empty" : (i % 3 == 1 ? "nowhere" : "page");
    client.GetPath(
        path, nullptr, [&](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) { enter(); },
        [&](const CHttpRequest&, const CHttpResponse&, const ARError&, const nlohmann::json&) { enter(); });
  }
  // Raw calls take callbacks of another shape but must share the same queue. This one brings the
  // expected total to 25.
  client.GetPath("blob", [&](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>&) { enter(); },
                 [&](const CHttpRequest&, const CHttpResponse&, const ARError&) { enter(); });
  // The callbacks refer to locals of this test, so the wait must finish before the counters are
  // read or go out of scope.
  client.WaitUntilAllOperationsAreFinished();
  EXPECT_EQ(calls, 25);
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(offQueue, 0);
}

TEST_F(ARHTTPClientTest, RawAndMultipartCalls) {
  StartHttp();
  ARHTTPClient client(sim.BaseURL(), BoundedSettings());
  std::vector<uint8_t> raw;
  bool rawOk = false;
  // Without a model class argument this overload hands over the bytes undecoded, so an image type
  // is accepted. A failure leaves rawOk false and shows up there.
  client.GetPath(
      "blob",
      [&](const CHttpRequest&, const CHttpResponse&, const std::vector<uint8_t>& body) {
        rawOk = true;
        raw = body;
      },
      [&](const CHttpRequest&, const CHttpResponse&, const ARError&) {});
  Outcome upload;
  client.PutPath(
      "avatar",
      [](CHttpMultipartFormData& form) {
        // The field name must be "file", the one the avatar route looks up; under another name the
        // route answers 400. The nine bytes of content are the size checked below.
        form.AppendPartWithFileData(Bytes("jpegbytes"), "file", "avatar.jpg", "image/jpeg");
      },
      nullptr, upload.OnSuccess(), upload.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  EXPECT_TRUE(rawOk);
  EXPECT_EQ(raw, Bytes(std::string("\x89PNG\0\1", 6)));
  ASSERT_TRUE(upload.success) << upload.error.Description();
  EXPECT_EQ((*upload.result.JSON())["name"], "avatar.jpg");
  EXPECT_EQ((*upload.result.JSON())["type"], "image/jpeg");
  EXPECT_EQ((*upload.result.JSON())["size"], 9);
}

TEST_F(ARHTTPClientTest, ABodyThatCannotBeEncodedIsNeverSent) {
  StartHttp();
  ARHTTPClient client(sim.BaseURL(), BoundedSettings());
  // A note model in a list declared to hold report models: the mismatch is found while encoding,
  // before a request exists.
  ARJSONBody::Models mixed = {std::make_shared<OBDTestNoteModel>()};
  Outcome out;
  client.PostPath("logon", ARJSONBody(mixed), &OBDTestReportModel::ClassInfo(), nullptr, out.OnSuccess(),
                  out.OnFailure());
  client.WaitUntilAllOperationsAreFinished();
  ASSERT_TRUE(out.done);
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.error.Domain(), "ARJSONErrorDomain");
  // The failure alone would not prove that the call stayed local; the service's empty record does.
  EXPECT_TRUE(sim.Received().empty());
}

TEST_F(ARHTTPClientTest, SharedClientUsesTheAddressSetBeforeIt) {
  StartHttp();
  // The shared client and its address are process-wide, so the test first drops an instance that
  // may remain. The address has to be set before SharedClient is first called, as that call
  // creates the client.
  OBDAPIClient::ReleaseSharedClient();
  EXPECT_EQ(OBDAPIClient::BaseURLString(), "");
  OBDAPIClient::SetBaseURLString(sim.BaseURL());
  OBDAPIClient& shared = OBDAPIClient::SharedClient();
  EXPECT_EQ(&shared, &OBDAPIClient::SharedClient());
  EXPECT_EQ(shared.BaseURL(), sim.BaseURL());
  // No settings were passed, so this is the shared client's own default time-out.
  EXPECT_EQ(shared.Settings().timeoutMs, 60000u);
  Outcome out;
  shared.GetPath("empty", nullptr, out.OnSuccess(), out.OnFailure());
  shared.WaitUntilAllOperationsAreFinished();
  EXPECT_TRUE(out.success);
  // Puts the process-wide state back, so that later tests do not meet a client that points at a
  // stopped service.
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString("");
}
