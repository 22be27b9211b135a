#include "client/cloud/OBDAPIClient.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_mutex;
std::string g_baseURL;
CHttpSettings g_settings;
// Never destroyed at exit: a shared client still there then would be torn
// down after the queues' own statics are gone. ReleaseSharedClient ends it.
std::unique_ptr<OBDAPIClient>& Shared() {
  static auto* shared = new std::unique_ptr<OBDAPIClient>;
  return *shared;
}
}  // namespace

OBDAPIClient& OBDAPIClient::SharedClient() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!Shared()) Shared() = std::make_unique<OBDAPIClient>(g_baseURL, g_settings);
  return *Shared();
}

std::string OBDAPIClient::BaseURLString() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_baseURL;
}

void OBDAPIClient::SetBaseURLString(const std::string& baseURL) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_baseURL = baseURL;
}

CHttpSettings OBDAPIClient::Settings() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_settings;
}

void OBDAPIClient::SetSettings(const CHttpSettings& settings) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_settings = settings;
}

void OBDAPIClient::ReleaseSharedClient() {
  std::unique_ptr<OBDAPIClient> old;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    old = std::move(Shared());
  }
  old.reset();
}
