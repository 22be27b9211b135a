/*
 * Runs an HTTP server whose requests pass through one function that logs them, applies scripted
 * faults and calls the registered handler. Start turns the registered resources into routes, binds
 * the port and runs the listen loop on its own thread; Serve then lets the handler fill a reply
 * and copies it to the HTTP response. Sessions, faults, the log and the last request tick share
 * m_mutex, which Serve releases before the handler runs, so a handler can call the session
 * methods. Stop joins the loop's thread before the server object is destroyed.
 */
#include "tools/cloud_sim/CCloudSim.h"

#include <pthread.h>

#include <chrono>
#include <random>

#include "systemlib/system/systemapi.h"

// The map compares names without regard to case. An absent header and an empty one both give an
// empty text.
std::string CCloudSimRecord::Header(const std::string& name) const {
  auto it = headers.find(name);
  return it != headers.end() ? it->second : std::string();
}

CCloudSim::CCloudSim() = default;

CCloudSim::~CCloudSim() { Stop(); }

bool CCloudSim::Start(const CCloudSimOptions& options) {
  // A second Start replaces the running server. The old thread must be joined first, since
  // assigning to a joinable std::thread ends the program.
  Stop();
  if (options.https) {
    m_server = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
  } else {
    m_server = std::make_unique<httplib::Server>();
  }
  // With HTTPS this fails when the certificate or key could not be loaded.
  if (!m_server->is_valid()) {
    m_server.reset();
    return false;
  }
  m_https = options.https;
  m_idleStopMs = options.idleStopMs;
  // One request per connection: Stop never waits on an idle keep-alive.
  m_server->set_keep_alive_max_count(1);
  m_server->set_read_timeout(2, 0);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [method, pattern, handler] : m_resources) {
      const std::string full = "/api/" + pattern;
      // The route keeps its own copy of the handler, so requests do not read m_resources. The list
      // itself outlives Stop, and the next Start registers the same resources again.
      Handler h = handler;
      auto wrapped = [this, h](const httplib::Request& req, httplib::Response& res) { Serve(h, req, res); };
      if (method == "GET") m_server->Get(full, wrapped);
      else if (method == "POST") m_server->Post(full, wrapped);
      else if (method == "PUT") m_server->Put(full, wrapped);
      else if (method == "DELETE") m_server->Delete(full, wrapped);
    }
    // The idle time counts from here, so CheckIdle does not stop a fresh server that has had no
    // request yet.
    m_lastRequestTick = SysGetTickCount();
  }
  // Loopback only: the simulator never listens on a real network.
  int port = 0;
  if (options.port != 0) {
    port = m_server->bind_to_port("127.0.0.1", options.port) ? options.port : -1;
  } else {
    port = m_server->bind_to_any_port("127.0.0.1");
  }
  // Both ways of binding report failure as a number that is not positive, so one test covers them.
  if (port <= 0) {
    m_server.reset();
    return false;
  }
  m_port = static_cast<uint16_t>(port);
  // The thread uses a plain pointer, so m_server must stay in place until the thread is joined.
  httplib::Server* server = m_server.get();
  m_thread = std::thread([server] {
    pthread_setname_np(pthread_self(), "CloudSim");
    server->listen_after_bind();
  });
  // The server can only be stopped once its loop runs: wait for that here,
  // so that Stop right after Start cannot miss it.
  for (int i = 0; i < 2000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Reached after about two seconds of waiting at the least; the thread is joined here because the
  // server it uses is about to go.
  if (!server->is_running()) {
    server->stop();
    m_thread.join();
    m_server.reset();
    return false;
  }
  return true;
}

// The order matters: stop ends the listen loop, join waits for the thread to leave it, and only
// then is the server destroyed. A repeated call finds no server and no joinable thread and does
// nothing.
void CCloudSim::Stop() {
  if (m_server) m_server->stop();
  if (m_thread.joinable()) m_thread.join();
  m_server.reset();
}

bool CCloudSim::IsRunning() const { return m_server && m_server->is_running(); }

std::string CCloudSim::BaseURL() const {
  return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + "/api/";
}

void CCloudSim::AddResource(const std::string& method, const std::string& pathPattern, Handler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_resources.emplace_back(method, pathPattern, std::move(handler));
}

void CCloudSim::ScriptFault(const CCloudSimFault& fault) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.push_back(fault);
}

void CCloudSim::ClearFaults() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.clear();
}

int CCloudSim::FaultsServed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_faultsServed;
}

// The first fault in script order whose prefix fits wins, and one request uses up one count. With
// count 2 the first request lowers it to 1 and the second to 0, which removes the entry. The copy
// is taken before the erase because the iterator is invalid afterwards.
std::optional<CCloudSimFault> CCloudSim::TakeFault(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
    if (path.rfind(it->pathPrefix, 0) != 0) continue;
    CCloudSimFault fault = *it;
    if (--it->count <= 0) m_faults.erase(it);
    ++m_faultsServed;
    return fault;
  }
  return std::nullopt;
}

// The id is 32 random hex digits, each from the low four bits of one random_device value. One user
// may hold several sessions, since the map is keyed by the id.
std::string CCloudSim::OpenSession(const std::string& user, CCloudSimReply& reply) {
  static const char kHex[] = "0123456789abcdef";
  std::random_device rd;
  std::string sid;
  for (int i = 0; i < 32; ++i) sid.push_back(kHex[rd() & 15]);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions[sid] = user;
  }
  reply.SetHeader("Set-Cookie", "sid=" + sid + "; Path=/; HttpOnly");
  return sid;
}

namespace {
// Cuts the Cookie header at semicolons and drops leading blanks. In "a=1; sid=ab" the second piece
// becomes "sid=ab" and gives "ab". The name is matched with its "=" at the start of the piece, so
// "xsid=1" does not count as "sid".
std::string CookieValue(const httplib::Request& req, const std::string& name) {
  const std::string cookies = req.get_header_value("Cookie");
  size_t pos = 0;
  while (pos < cookies.size()) {
    size_t end = cookies.find(';', pos);
    if (end == std::string::npos) end = cookies.size();
    std::string pair = cookies.substr(pos, end - pos);
    while (!pair.empty() && pair.front() == ' ') pair.erase(0, 1);
    if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
    pos = end + 1;
  }
  return std::string();
}
}  // namespace

// Without the cookie this erases the empty key, which matches no session, as ids have 32
// characters.
void CCloudSim::CloseSession(const httplib::Request& req) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sessions.erase(CookieValue(req, "sid"));
}

std::optional<std::string> CCloudSim::SessionUser(const httplib::Request& req) const {
  const std::string sid = CookieValue(req, "sid");
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_sessions.find(sid);
  if (sid.empty() || it == m_sessions.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> CCloudSim::RequireSession(const httplib::Request& req, CCloudSimReply& reply) const {
  std::optional<std::string> user = SessionUser(req);
  if (!user) reply.Fail(401, kNoSessionText);
  return user;
}

bool CCloudSim::IsDigest(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool CCloudSim::IsIdentifier(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

bool CCloudSim::ReadJsonexRequest(const httplib::Request& req, nlohmann::json* doc,
                                  std::vector<std::optional<std::string>>* parts) {
  // A prefix test, so parameters after the media type are accepted.
  if (req.get_header_value("Content-Type").rfind("application/jsonex", 0) != 0) return false;
  std::string json;
  if (!CCloudSimReply::ReadJsonex(req.body, &json, parts)) return false;
  *doc = nlohmann::json::parse(json, nullptr, false);
  // With exceptions off, a bad text parses to a discarded value; doc has then been overwritten
  // although the result is false.
  return !doc->is_discarded();
}

// Points into req, so the result is valid no longer than the request.
const httplib::MultipartFormData* CCloudSim::Part(const httplib::Request& req, const std::string& name) {
  auto it = req.files.find(name);
  return it != req.files.end() ? &it->second : nullptr;
}

std::vector<CCloudSimRecord> CCloudSim::Received() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

void CCloudSim::ClearReceived() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_received.clear();
}

// The tick is copied and the lock released before Stop: Stop waits for running requests, and these
// need m_mutex in Serve.
bool CCloudSim::CheckIdle() {
  uint32_t last = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    last = m_lastRequestTick;
  }
  if (m_idleStopMs == 0 || !IsRunning() || SysTickDiff(SysGetTickCount(), last) < m_idleStopMs) return false;
  Stop();
  return true;
}

void CCloudSim::Serve(const Handler& handler, const httplib::Request& req, httplib::Response& res) {
  CCloudSimRecord record;
  record.method = req.method;
  // "/api/" has five characters: "/api/owner/sync" is kept as "owner/sync".
  record.path = req.path.size() >= 5 ? req.path.substr(5) : req.path;  // below "/api/"
  if (!req.params.empty()) {
    std::string query;
    // The parameters are decoded and sorted by key, so "?b=2&a=1" is logged as "?a=1&b=2"; target
    // keeps the text as sent.
    for (const auto& [key, value] : req.params) query += (query.empty() ? "?" : "&") + key + "=" + value;
    record.path += query;
  }
  record.target = req.target.size() >= 5 ? req.target.substr(5) : req.target;
  for (const auto& h : req.headers) record.headers.emplace(h.first, h.second);
  record.body = req.body;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before any fault or handler acts, so refused and delayed requests appear in the log
    // too.
    m_received.push_back(record);
    m_lastRequestTick = SysGetTickCount();
  }

  // The path has its query attached here, so a fault's prefix may reach into the query.
  std::optional<CCloudSimFault> fault = TakeFault(record.path);
  CCloudSimReply reply;
  if (fault && fault->kind == ECloudSimFault::kDelay) {
    // Real time on purpose: the client's time-out is measured in real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
  }
  if (fault && fault->kind == ECloudSimFault::kRefuse) {
    reply.Fail(fault->status, fault->text);
  } else {
    handler(req, reply);
  }
  if (fault) {
    switch (fault->kind) {
      case ECloudSimFault::kDelay:
      case ECloudSimFault::kRefuse:
        break;
      // The handler has already run, so its changes remain although the client is told of a
      // failure.
      case ECloudSimFault::kStatus:
        reply.Fail(fault->status, fault->text);
        break;
      case ECloudSimFault::kBadJSON:
        reply.Raw(200, "application/json; charset=utf-8", "{\"c\":1,\"i\":[{\"id\":");
        break;
      case ECloudSimFault::kWrongType:
        if (reply.body.empty()) reply.body = "<html><body>maintenance</body></html>";
        reply.contentType = "text/html";
        break;
      case ECloudSimFault::kExtraItems: {
        nlohmann::json page = nlohmann::json::parse(reply.body, nullptr, false);
        if (page.is_object() && page.contains("i") && page["i"].is_array() && !page["i"].empty()) {
          // A copy, because push_back may move the array's elements. With 10 items and extraItems
          // 2 the page ends up with 12, the last three alike. An answer that is not a page with
          // items passes unchanged.
          const nlohmann::json last = page["i"].back();
          for (int i = 0; i < fault->extraItems; ++i) page["i"].push_back(last);
          reply.JSON(page, reply.status);
        }
        break;
      }
      case ECloudSimFault::kRawBody:
        reply.Raw(fault->status, fault->contentType, std::move(fault->text));
        break;
      case ECloudSimFault::kBigBody:
        // The two quotes of the JSON string count towards the size: 100 gives 98 letters. Sizes up
        // to 2 give an empty string, two bytes long.
        reply.JSON(nlohmann::json(std::string(fault->size > 2 ? fault->size - 2 : 0, 'x')));
        break;
      case ECloudSimFault::kCutBody: {
        // Sends half the body but announces 64 bytes more than the whole: of 100 bytes, 50 go out
        // under a length of 164. The stand-by text for an empty body has 7 bytes, of which 3 are
        // sent under a length of 71.
        const std::string body = reply.body.empty() ? std::string("{\"c\":0}") : reply.body;
        const std::string sent = body.substr(0, body.size() / 2);
        res.status = 200;
        res.set_content_provider(
            body.size() + 64, reply.contentType.empty() ? "application/json" : reply.contentType,
            [sent](size_t offset, size_t, httplib::DataSink& sink) {
              if (offset == 0 && !sent.empty()) sink.write(sent.data(), sent.size());
              return offset == 0 && !sent.empty();  // then give up: the connection closes short
            });
        // Leaves before the copying below, so headers the handler set, such as a session cookie,
        // are not sent with a cut body.
        return;
      }
    }
  }
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  // An answer with neither body nor type gets no content set.
  if (!reply.body.empty() || !reply.contentType.empty()) res.set_content(reply.body, reply.contentType);
}
