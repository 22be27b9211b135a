// CCloudSimProviderStore.h - the simulated service's service providers:
// the providers of each vehicle (none, one or two), their logos, staff and
// bulletin pictures, bulletins paged over a period, and the maintenance and
// repair appointments and rescue requests filed with them, listed in pages
// with totals and a confirmation flag.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CCloudSim;

class CCloudSimProviderStore {
 public:
  // Adds the resources to sim; the store lives as long as they do.
  static std::shared_ptr<CCloudSimProviderStore> Install(CCloudSim& sim);

  // With it, every resource answers 401 without a logged-on session.
  void SetRequireSession(bool on);

  // The providers of a vehicle as their JSON; a vehicle without its own list
  // has the default list (one provider, id 7).
  void SetProviders(const std::string& vehicle, const std::vector<nlohmann::json>& providers);
  static nlohmann::json DefaultProvider();
  void AddBulletin(int32_t spID, const nlohmann::json& bulletin);
  // A picture by its id; unknown ids get a small built-in PNG.
  void SetPicture(const std::string& id, const std::string& bytes);
  static std::string BuiltInPNG();
  // A picture the service does not have: 404.
  void SetMissingPicture(const std::string& id);

  // "maintenances", "repairs" or "rescues": what was filed for a vehicle at
  // a provider, as JSON with its number "i" and flag "c".
  std::vector<nlohmann::json> Filed(const std::string& kind, const std::string& vehicle, int32_t spID) const;
  void File(const std::string& kind, const std::string& vehicle, int32_t spID, nlohmann::json item);

 private:
  mutable std::mutex m_mutex;
  bool m_requireSession = false;
  std::map<std::string, std::vector<nlohmann::json>> m_providers;
  std::map<int32_t, std::vector<nlohmann::json>> m_bulletins;
  std::map<std::string, std::string> m_pictures;
  std::set<std::string> m_missing;
  std::map<std::string, std::vector<nlohmann::json>> m_filed;  // kind/vehicle/sp
  std::map<int64_t, int64_t> m_filedAt;  // a request's number "i" -> when it came in (ms since 1970)
  int64_t m_nextNumber = 1;
  friend struct CCloudSimProviderHandlers;
};

