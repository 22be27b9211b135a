#include "client/cloud/OBDAPIClient.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_mutex;
std::string g_baseURL;
CHttpSettings g_settings;
std::unique_ptr<OBDAPIClient> g_shared;
}  // namespace

OBDAPIClient& OBDAPIClient::SharedClient() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_shared) g_shared = std::make_unique<OBDAPIClient>(g_baseURL, g_settings);
  return *g_shared;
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
    old = std::move(g_shared);
  }
  old.reset();
}
