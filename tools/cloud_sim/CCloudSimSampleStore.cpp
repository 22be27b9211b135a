/*
 * Serves uploads, period searches, file fetches and statistics for vehicles out of lists kept in
 * memory. A request passes the session check first, then has its upload or parameters read, and
 * only then takes the store's lock to touch the lists. Uploads append or replace an item, searches
 * filter and sort copies of the documents, and fetches look an item up by its id. The direct
 * setters and getters use the same lock, so they may run while requests are being served.
 */
#include "tools/cloud_sim/CCloudSimSampleStore.h"

#include <algorithm>

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimPaging.h"

// The handlers reach the store's state under its lock.
struct CCloudSimSampleHandlers {
  // Copies the flag under the lock and lets go before asking sim. The mutex is not recursive, so a
  // handler must call this before it locks the store itself. On false the handler returns at once
  // and leaves the reply as RequireSession left it.
  static bool Allowed(const CCloudSim& sim, const CCloudSimSampleStore& store, const httplib::Request& req,
                      CCloudSimReply& reply) {
    bool require = false;
    {
      std::lock_guard<std::mutex> lock(store.m_mutex);
      require = store.m_requireSession;
    }
    return !require || sim.RequireSession(req, reply);
  }

  // The model's JSON and its one file out of a jsonex upload; false (and
  // a 400 answer) when the body is not that.
  static bool ReadUpload(const httplib::Request& req, CCloudSimReply& reply, nlohmann::json* doc, std::string* file) {
    std::vector<std::optional<std::string>> parts;
    if (!CCloudSim::ReadJsonexRequest(req, doc, &parts) || !doc->is_object()) {
      reply.Fail(400, "请求格式错误");
      return false;
    }
    // Exactly one part is accepted and it must not be null; no part, two parts or a null part
    // answers 400.
    if (parts.size() != 1 || !parts[0]) {
      reply.Fail(400, "缺少文件");
      return false;
    }
    // Both upload handlers later read doc["id"] as a string without looking again, so a missing,
    // non-string or rejected id has to stop here.
    const auto id = doc->find("id");
    if (id == doc->end() || !id->is_string() || !CCloudSim::IsIdentifier(id->get<std::string>())) {
      reply.Fail(400, "标识错误");
      return false;
    }
    *file = *parts[0];
    return true;
  }

  // Gives 0 when the key is missing, is not a string or does not parse as a date, so the sorts
  // below treat such an entry as having date 0 instead of throwing.
  static int64_t DateOf(const nlohmann::json& doc, const char* key) {
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) return 0;
    return CCloudSimPage::ParseDate(doc[key].get<std::string>()).value_or(0);
  }

  // The file of an item by its id.
  static void ServeFiles(CCloudSim& sim, const std::shared_ptr<CCloudSimSampleStore>& store, const char* pattern,
                         std::vector<CCloudSimSampleStore::Item> CCloudSimSampleStore::*items, const char* missing) {
    CCloudSim* simp = &sim;
    // The member pointer picks m_samples or m_reports, so one handler body serves both. The text
    // in missing is captured as a bare pointer and must outlive the handler, as the literals
    // passed below do.
    sim.AddResource("GET", pattern, [store, simp, items, missing](const httplib::Request& req, CCloudSimReply& reply) {
      if (!Allowed(*simp, *store, req, reply)) return;
      std::lock_guard<std::mutex> lock(store->m_mutex);
      // The path names no vehicle, so the id alone decides, and the first match in the list wins.
      for (const auto& item : (*store).*items) {
        if (item.doc.value("id", std::string()) == req.matches[1].str()) {
          reply.Raw(200, "application/octet-stream", item.file);
          return;
        }
      }
      reply.Fail(404, missing);
    });
  }

  static void Install(CCloudSim& sim, const std::shared_ptr<CCloudSimSampleStore>& store) {
    CCloudSim* simp = &sim;
    // Upload a tour sample: a sample the service holds is refused.
    sim.AddResource("POST", R"(vehicles/([^/]+)/samples)",
                    [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
                      if (!Allowed(*simp, *store, req, reply)) return;
                      nlohmann::json doc;
                      std::string file;
                      if (!ReadUpload(req, reply, &doc, &file)) return;
                      std::lock_guard<std::mutex> lock(store->m_mutex);
                      // Ids are compared across all vehicles: with S1 held for vehicle A, an
                      // upload of S1 for vehicle B gets 409 too. The check and the push share one
                      // lock, so two uploads of one id at once cannot both get in.
                      for (const auto& item : store->m_samples) {
                        if (item.doc.value("id", std::string()) == doc["id"].get<std::string>()) {
                          reply.Fail(409, CCloudSimSampleStore::kSampleExistsText);
                          return;
                        }
                      }
                      store->m_samples.push_back({std::string(req.matches[1]), doc, file});
                      reply.JSON(nlohmann::json::object());
                    });
    sim.AddResource("GET", R"(vehicles/([^/]+)/samples)",
                    [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
                      if (!Allowed(*simp, *store, req, reply)) return;
                      const auto page = CCloudSimPage::FromQuery(req, reply);
                      if (!page) return;
                      // Matching documents are copied under the lock; sorting and cutting then
                      // work on the copies without holding up other requests.
                      std::vector<nlohmann::json> items;
                      {
                        std::lock_guard<std::mutex> lock(store->m_mutex);
                        for (const auto& item : store->m_samples) {
                          // The test for "dr" must come first: operator[] on a const document with
                          // a missing key is undefined, and the sort below indexes "dr" again,
                          // relying on this filter.
                          if (item.vehicle == req.matches[1].str() && item.doc.contains("dr") &&
                              page->Covers(item.doc["dr"], "s")) {
                            items.push_back(item.doc);
                          }
                        }
                      }
                      // Earliest start first. Samples with equal starts keep the order they were
                      // stored in, so pages stay consistent from one request to the next.
                      std::stable_sort(items.begin(), items.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
                        return DateOf(a["dr"], "s") < DateOf(b["dr"], "s");
                      });
                      reply.JSON(page->Cut(items));
                    });
    ServeFiles(sim, store, R"(vehicles/samples/([^/]+)/data)", &CCloudSimSampleStore::m_samples, "样本不存在");
    sim.AddResource("GET", R"(vehicles/([^/]+)/stats/(travel|fuelconsumption))",
                    [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
                      if (!Allowed(*simp, *store, req, reply)) return;
                      // Only the presence of the three parameters is checked; their values are
                      // never parsed and just go as text into the fallback below.
                      for (const char* name : {"startTime", "endTime", "timespan"}) {
                        if (!req.has_param(name)) {
                          reply.Fail(400, "参数错误");
                          return;
                        }
                      }
                      const std::string key = req.matches[1].str() + "/" + req.matches[2].str();
                      std::lock_guard<std::mutex> lock(store->m_mutex);
                      // Without stored bytes, vehicle V1 with travel, startTime a, endTime b and
                      // timespan c answers "V1/travel a b c". Using find keeps the lookup from
                      // adding an empty entry, which would hide this fallback the next time.
                      auto it = store->m_stats.find(key);
                      const std::string bytes =
                          it != store->m_stats.end()
                              ? it->second
                              : key + " " + req.get_param_value("startTime") + " " + req.get_param_value("endTime") +
                                    " " + req.get_param_value("timespan");
                      reply.Raw(200, "application/octet-stream", bytes);
                    });
    // Save a diagnosis report: a report saved again replaces the earlier one.
    sim.AddResource("PUT", R"(vehicles/([^/]+)/inspectionreports)",
                    [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
                      if (!Allowed(*simp, *store, req, reply)) return;
                      nlohmann::json doc;
                      std::string file;
                      if (!ReadUpload(req, reply, &doc, &file)) return;
                      std::lock_guard<std::mutex> lock(store->m_mutex);
                      auto& reports = store->m_reports;
                      // The id alone is compared, so a report saved again under another vehicle
                      // moves to that vehicle. Erasing and pushing under one lock means a search
                      // never finds the report gone in between.
                      reports.erase(std::remove_if(reports.begin(), reports.end(),
                                                   [&](const CCloudSimSampleStore::Item& item) {
                                                     return item.doc.value("id", std::string()) ==
                                                            doc["id"].get<std::string>();
                                                   }),
                                    reports.end());
                      reports.push_back({std::string(req.matches[1]), doc, file});
                      reply.JSON(nlohmann::json::object());
                    });
    sim.AddResource("GET", R"(vehicles/([^/]+)/inspectionreports/([^/]+))",
                    [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
                      if (!Allowed(*simp, *store, req, reply)) return;
                      const auto page = CCloudSimPage::FromQuery(req, reply);
                      if (!page) return;
                      std::vector<nlohmann::json> items;
                      {
                        std::lock_guard<std::mutex> lock(store->m_mutex);
                        for (const auto& item : store->m_reports) {
                          // A report without "u" never matches: its default is the empty string,
                          // while the last piece of the path has at least one character.
                          if (item.vehicle == req.matches[1].str() &&
                              item.doc.value("u", std::string()) == req.matches[2].str() &&
                              page->Covers(item.doc, "ts")) {
                            items.push_back(item.doc);
                          }
                        }
                      }
                      std::stable_sort(items.begin(), items.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
                        return DateOf(a, "ts") < DateOf(b, "ts");
                      });
                      reply.JSON(page->Cut(items));
                    });
    ServeFiles(sim, store, R"(vehicles/inspectionreports/([^/]+)/data)", &CCloudSimSampleStore::m_reports, "报告不存在");
  }
};

std::shared_ptr<CCloudSimSampleStore> CCloudSimSampleStore::Install(CCloudSim& sim) {
  auto store = std::make_shared<CCloudSimSampleStore>();
  // The handlers copy the shared pointer but keep sim as a plain pointer, so sim must stay alive
  // while they can run.
  CCloudSimSampleHandlers::Install(sim, store);
  return store;
}

void CCloudSimSampleStore::SetRequireSession(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_requireSession = on;
}

// The copy is taken under the lock, so a caller can walk it while uploads go on; later changes do
// not show in it.
std::vector<CCloudSimSampleStore::Item> CCloudSimSampleStore::Samples() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_samples;
}

std::vector<CCloudSimSampleStore::Item> CCloudSimSampleStore::Reports() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reports;
}

// doc must be a JSON object and its "id", if present, a string, because the handlers read it with
// value(), which throws otherwise. Unlike the upload, this does not look for an id already held.
void CCloudSimSampleStore::AddSample(const std::string& vehicle, const nlohmann::json& doc, const std::string& file) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_samples.push_back({vehicle, doc, file});
}

// Does not replace a report with the same id as the PUT resource does; with two of them, the data
// fetch gives the earlier one.
void CCloudSimSampleStore::AddReport(const std::string& vehicle, const nlohmann::json& doc, const std::string& file) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_reports.push_back({vehicle, doc, file});
}

void CCloudSimSampleStore::SetStats(const std::string& vehicle, const std::string& kind, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The key must have the form the statistics handler builds from its path, such as "V1/travel";
  // setting it again replaces the bytes.
  m_stats[vehicle + "/" + kind] = bytes;
}
