// The platform's HTTP client: request building, URL rules, answer heads,
// multipart bodies, and cancellation against the loopback service.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/http/CHttpClient.h"
#include "tools/cloud_sim/CCloudSim.h"

// A relative path is added to the base, while one with a leading slash replaces the base's whole
// path, so "/root" loses "/api/". Escapes pass through untouched: %3A is neither decoded nor
// escaped again. An empty base gives an empty URL instead of a bare path.
TEST(HttpClient, PathsResolveAgainstTheBaseURL) {
  const struct {
    const char* base;
    const char* path;
    const char* url;
  } cases[] = {
      {"https://cloud.example/api/", "units/dashboards?o=0&l=20", "https://cloud.example/api/units/dashboards?o=0&l=20"},
      {"https://cloud.example/api/", "owner/A%3AB", "https://cloud.example/api/owner/A%3AB"},
      {"https://cloud.example/api/", "/root", "https://cloud.example/root"},
      {"http://127.0.0.1:8080/api/", "x", "http://127.0.0.1:8080/api/x"},
      {"", "x", ""},
  };
  for (const auto& c : cases) {
    CHttpClient client(c.base, CHttpSettings());
    EXPECT_EQ(client.URLForPath(c.path), c.url) << c.base << c.path;
  }
}

TEST(HttpClient, WhichURLsMayBeUsed) {
  const struct {
    const char* url;
    bool allowed;
    int64_t code;
  } cases[] = {
      {"https://cloud.example/api/x", true, 0},
      {"http://127.0.0.1:1/api/", true, 0},
      {"http://localhost/api/", true, 0},
      {"http://[::1]:80/api/", true, 0},
      {"http://cloud.example/api/", false, kHttpErrSecureConnectionRequired},
      {"http://127.0.0.2/api/", false, kHttpErrSecureConnectionRequired},
      {"ftp://127.0.0.1/", false, kHttpErrUnsupportedURL},
      {"file:///etc/passwd", false, kHttpErrUnsupportedURL},
      {"", false, kHttpErrUnsupportedURL},
  };
  for (const auto& c : cases) {
    CHttpError error;
    EXPECT_EQ(CHttpOperationQueue::IsURLAllowed(c.url, &error), c.allowed) << c.url;
    if (!c.allowed) {
      EXPECT_EQ(error.Code(), c.code) << c.url;
    }
  }
}

TEST(HttpClient, RequestHeaders) {
  CHttpClient client("https://cloud.example/api/", CHttpSettings());
  client.SetDefaultHeader("X-Test", "1");
  CHttpRequest request = client.RequestWithMethod("PUT", "a");
  EXPECT_EQ(request.Method(), "PUT");
  ASSERT_NE(request.ValueForHTTPHeaderField("x-test"), nullptr);
  // The value comes first and the field name second. CR and LF each become one space, hence the
  // two spaces below, so a value cannot begin a header line of its own.
  request.SetValueForHTTPHeaderField("two\r\nInjected: yes", "X-TEST");
  EXPECT_EQ(*request.ValueForHTTPHeaderField("X-Test"), "two  Injected: yes");
  // An empty value removes the field. Names match without regard to case, so "x-test" removes what
  // was set as "X-Test".
  request.SetValueForHTTPHeaderField("", "x-test");
  EXPECT_EQ(request.ValueForHTTPHeaderField("X-Test"), nullptr);
}

TEST(HttpClient, AnswerHeads) {
  CHttpResponse response;
  response.AddHeaderLine("HTTP/1.1 100 Continue");
  response.AddHeaderLine("X-Old: 1");
  // A new status line starts a new head and drops the fields gathered so far, so nothing from the
  // interim 100 answer shows up in the final one.
  response.AddHeaderLine("HTTP/1.1 200 OK");
  // The type is cut at the semicolon and trimmed but keeps its case. The charset parameter is
  // found despite its capital C, and its quotes are taken off.
  response.AddHeaderLine("content-type:  Application/JSONEX ; Charset=\"UTF-8\" ");
  EXPECT_EQ(response.ValueForHeader("X-Old"), nullptr);
  EXPECT_EQ(response.MIMEType(), "Application/JSONEX");
  EXPECT_EQ(response.TextEncodingName(), "UTF-8");
  CHttpResponse empty;
  EXPECT_EQ(empty.MIMEType(), "");
}

TEST(HttpClient, MultipartBody) {
  CHttpClient client("https://cloud.example/api/", CHttpSettings());
  CHttpRequest request = client.MultipartFormRequestWithMethod("POST", "up", [](CHttpMultipartFormData& form) {
    // The quote, CR and LF would end the quoted string or the header line they stand in. They are
    // dropped, which gives "file" and "x.jpg" in the body below.
    form.AppendPartWithFileData({'a', 'b'}, "fi\"le", "x\r\n.jpg", "image/jpeg");
  });
  const std::string type = *request.ValueForHTTPHeaderField("Content-Type");
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u);
  // The boundary is chosen by the client, so the test reads it back from the header and builds the
  // expected body around it.
  const std::string boundary = type.substr(type.find('=') + 1);
  const std::string body(request.HTTPBody().begin(), request.HTTPBody().end());
  EXPECT_EQ(body, "--" + boundary +
                      "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"x.jpg\"\r\n"
                      "Content-Type: image/jpeg\r\n\r\nab\r\n--" +
                      boundary + "--\r\n");
}

TEST(HttpClient, CancelEndsATransferAtOnce) {
  CCloudSim sim;
  sim.AddResource("GET", "slow", [](const httplib::Request&, CCloudSimReply& reply) { reply.Empty(); });
  // Holds the answer back, so that the request can still be under way when Cancel is called.
  sim.ScriptFault(CCloudSimFault::Delay("slow", 400));
  ASSERT_TRUE(sim.Start(CCloudSimOptions()));
  CHttpClient client(sim.BaseURL(), CHttpSettings());
  CBTDispatchQueue queue("HttpTestQueue");
  auto op = std::make_shared<CHttpRequestOperation>(client.RequestWithMethod("GET", "slow"));
  // Stays 0 until a block runs; success would write 1 and failure the error's code. It is atomic
  // because the blocks are handed to the queue and may run on another thread.
  std::atomic<int64_t> code{0};
  op->SetCompletionBlockWithSuccess([&](CHttpRequestOperation&) { code = 1; },
                                    [&](CHttpRequestOperation&, const CHttpError& e) { code = e.Code(); });
  // Set before the operation is enqueued, since it may finish at any moment after that.
  op->SetCallbackQueue(&queue);
  client.EnqueueHTTPRequestOperation(op);
  op->Cancel();
  // The check of the code below relies on this wait covering the completion block as well as the
  // transfer.
  client.WaitUntilAllOperationsAreFinished();
  EXPECT_EQ(code.load(), kHttpErrCancelled);
  EXPECT_TRUE(op->IsFinished());
}
