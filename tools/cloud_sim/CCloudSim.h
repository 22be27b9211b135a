// CCloudSim.h - the simulated cloud service: an HTTP or HTTPS server on
// 127.0.0.1 (never another address) under the base path /api/, with
// the resources the client's calls reach (AddResource; the built-in ones in
// CloudSimResources.cpp),
// the session cookie, the checks of digests, jsonex parts and multipart
// names, scripted faults, a log of what it received, and a stop when idle.
//
// Handlers run on the server's worker threads; the simulator's own state is
// guarded, a resource's state is the resource's business.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "tools/cloud_sim/CCloudSimReply.h"

enum class ECloudSimFault {
  kDelay,       // wait delayMs, then answer as usual
  kStatus,      // answer status with text in the failure form
  kBadJSON,     // 200, application/json, a body that is not JSON
  kCutBody,     // announce more bytes than are sent, then close
  kWrongType,   // the usual body as text/html
  kExtraItems,  // a page ("i" array) with extraItems more items than asked
  kBigBody,     // 200, application/json, a JSON text of size bytes
  kRawBody,     // status, a body of text as it is (type "application/json" unless given)
  kRefuse,      // status with text in the failure form, the resource never reached
};

struct CCloudSimFault {
  ECloudSimFault kind = ECloudSimFault::kStatus;
  std::string pathPrefix;  // under /api/; empty matches every path
  int count = 1;           // requests it applies to
  uint32_t delayMs = 0;
  int status = 500;
  std::string text;
  size_t size = 0;
  int extraItems = 1;
  std::string contentType;

  static CCloudSimFault Of(ECloudSimFault kind, const std::string& pathPrefix, int count = 1) {
    CCloudSimFault f;
    f.kind = kind;
    f.pathPrefix = pathPrefix;
    f.count = count;
    return f;
  }
  static CCloudSimFault Delay(const std::string& pathPrefix, uint32_t ms, int count = 1) {
    CCloudSimFault f = Of(ECloudSimFault::kDelay, pathPrefix, count);
    f.delayMs = ms;
    return f;
  }
  static CCloudSimFault Status(const std::string& pathPrefix, int status, const std::string& text, int count = 1) {
    CCloudSimFault f = Of(ECloudSimFault::kStatus, pathPrefix, count);
    f.status = status;
    f.text = text;
    return f;
  }
  // Refused before the resource acts: nothing of the request is kept
  // (kStatus answers so after the resource acted).
  static CCloudSimFault Refuse(const std::string& pathPrefix, int status, const std::string& text, int count = 1) {
    CCloudSimFault f = Of(ECloudSimFault::kRefuse, pathPrefix, count);
    f.status = status;
    f.text = text;
    return f;
  }
  static CCloudSimFault BigBody(const std::string& pathPrefix, size_t size, int count = 1) {
    CCloudSimFault f = Of(ECloudSimFault::kBigBody, pathPrefix, count);
    f.size = size;
    return f;
  }
  // The answer's body replaced by text, sent as it is.
  static CCloudSimFault RawBody(const std::string& pathPrefix, std::string body, int count = 1,
                                const std::string& contentType = "application/json", int status = 200) {
    CCloudSimFault f = Of(ECloudSimFault::kRawBody, pathPrefix, count);
    f.text = std::move(body);
    f.contentType = contentType;
    f.status = status;
    return f;
  }
  static CCloudSimFault ExtraItems(const std::string& pathPrefix, int extra, int count = 1) {
    CCloudSimFault f = Of(ECloudSimFault::kExtraItems, pathPrefix, count);
    f.extraItems = extra;
    return f;
  }
};

struct CCloudSimOptions {
  bool https = false;
  std::string certFile;  // PEM, with https
  std::string keyFile;
  uint16_t port = 0;      // 0: any free port
  uint32_t idleStopMs = 0;  // 0: never stops by itself
};

// One received request as the log keeps it.
struct CCloudSimRecord {
  std::string method;
  std::string path;  // below /api/, with the query
  std::string target;  // below /api/ as sent: escapes and query order kept
  std::multimap<std::string, std::string, httplib::detail::ci> headers;
  std::string body;
  std::string Header(const std::string& name) const;
};

class CCloudSim {
 public:
  using Handler = std::function<void(const httplib::Request& req, CCloudSimReply& reply)>;

  CCloudSim();
  ~CCloudSim();
  CCloudSim(const CCloudSim&) = delete;
  CCloudSim& operator=(const CCloudSim&) = delete;

  // Binds 127.0.0.1 and serves on thread "CloudSim"; false when it cannot.
  bool Start(const CCloudSimOptions& options);
  void Stop();
  bool IsRunning() const;
  uint16_t Port() const { return m_port; }
  // "http(s)://127.0.0.1:<port>/api/"
  std::string BaseURL() const;

  // A resource: method ("GET", "POST", "PUT", "DELETE") and a regular
  // expression of the path below /api/ (groups reach the handler as
  // req.matches). Add resources before Start.
  void AddResource(const std::string& method, const std::string& pathPattern, Handler handler);

  void ScriptFault(const CCloudSimFault& fault);
  void ClearFaults();
  // Requests a scripted fault has answered so far: a test tells a refusal of
  // the fault's answer from one the service gave of its own.
  int FaultsServed() const;

  // Sessions: a logon opens one and sets the cookie "sid".
  std::string OpenSession(const std::string& user, CCloudSimReply& reply);
  void CloseSession(const httplib::Request& req);
  // The session's user, or none (and a 401 failure answer) without a valid
  // session. A handler uses the user returned here and never asks again: a
  // log-off of the same session may land on another thread in between.
  [[nodiscard]] std::optional<std::string> RequireSession(const httplib::Request& req, CCloudSimReply& reply) const;

  // Checks of what the client sends.
  static bool IsDigest(const std::string& text);  // 32 lower-case hex digits
  static bool IsIdentifier(const std::string& text);  // 32 upper-case hex digits
  // The JSON document and parts of a jsonex request body; false when the
  // body is not jsonex or the frame is broken.
  static bool ReadJsonexRequest(const httplib::Request& req, nlohmann::json* doc,
                                std::vector<std::optional<std::string>>* parts);
  // The multipart part of that name, or null.
  static const httplib::MultipartFormData* Part(const httplib::Request& req, const std::string& name);

  std::vector<CCloudSimRecord> Received() const;
  void ClearReceived();

  // Stops the server when no request came for idleStopMs of platform ticks;
  // the program calls it now and then. True when it stopped.
  bool CheckIdle();

  // Text of the failure answer without a session.
  static constexpr const char* kNoSessionText = "请先登录";

 private:
  void Serve(const Handler& handler, const httplib::Request& req, httplib::Response& res);
  std::optional<CCloudSimFault> TakeFault(const std::string& path);
  std::optional<std::string> SessionUser(const httplib::Request& req) const;

  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  uint16_t m_port = 0;
  bool m_https = false;
  uint32_t m_idleStopMs = 0;
  mutable std::mutex m_mutex;
  std::vector<std::tuple<std::string, std::string, Handler>> m_resources;
  std::vector<CCloudSimFault> m_faults;
  int m_faultsServed = 0;
  std::map<std::string, std::string> m_sessions;  // sid -> user
  std::vector<CCloudSimRecord> m_received;
  uint32_t m_lastRequestTick = 0;
};
