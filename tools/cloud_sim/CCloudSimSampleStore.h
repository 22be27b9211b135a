// CCloudSimSampleStore.h - the simulated service's tour samples, travel and
// fuel statistics and diagnosis reports: uploads keep their JSON and their
// file, searches page over a period with totals, fetches give the file back.
// A sample it already holds is refused with the service's "…已存在…" text.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CCloudSim;

class CCloudSimSampleStore {
 public:
  // The failure text of a sample the service already holds.
  static constexpr const char* kSampleExistsText = "该样本已存在";

  struct Item {
    std::string vehicle;
    nlohmann::json doc;  // the model's JSON as it came
    std::string file;
  };

  // Adds the resources to sim; the store lives as long as they do.
  static std::shared_ptr<CCloudSimSampleStore> Install(CCloudSim& sim);

  // With it, every resource answers 401 without a logged-on session.
  void SetRequireSession(bool on);

  std::vector<Item> Samples() const;
  std::vector<Item> Reports() const;
  void AddSample(const std::string& vehicle, const nlohmann::json& doc, const std::string& file);
  void AddReport(const std::string& vehicle, const nlohmann::json& doc, const std::string& file);
  // The bytes a statistics fetch gives ("travel" or "fuelconsumption");
  // without them a short text naming the request.
  void SetStats(const std::string& vehicle, const std::string& kind, const std::string& bytes);

 private:
  mutable std::mutex m_mutex;
  bool m_requireSession = false;
  std::vector<Item> m_samples;
  std::vector<Item> m_reports;
  std::map<std::string, std::string> m_stats;  // vehicle + "/" + kind
  friend struct CCloudSimSampleHandlers;
};

