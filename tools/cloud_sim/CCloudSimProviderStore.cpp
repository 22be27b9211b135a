/*
 * Serves service providers, their bulletins and pictures, and takes in and lists bookings and
 * rescue requests, all from one in-memory store. Install creates the store and registers handlers
 * that share ownership of it, while the store's own methods let a caller set up data and read back
 * what was filed. Handlers run Allowed before they take m_mutex, since it locks the same
 * non-recursive mutex. The two listings that page their results copy matching items under the
 * lock, then sort and cut them after releasing it.
 */
#include "tools/cloud_sim/CCloudSimProviderStore.h"

#include <algorithm>
#include <chrono>

#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimPaging.h"

namespace {
// Used by the handlers and by Filed and File, so both sides must build the same text: a POST to
// provider 7 for vehicle V1 under rescues lands in "rescues/V1/7", where Filed finds it with spID
// 7.
std::string FiledKey(const std::string& kind, const std::string& vehicle, const std::string& sp) {
  return kind + "/" + vehicle + "/" + sp;
}

// A provider id as a path gives it: decimal digits only.
bool IsProviderID(const std::string& text) {
  // Ten digits at most also mean that std::stoll on an accepted id can neither throw nor overflow.
  return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

int64_t FilingMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Sort key for the listings. A missing or malformed date counts as 0, that is 1970, so such an
// item still has a defined place in the order.
int64_t DateOf(const nlohmann::json& doc, const char* key) {
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) return 0;
  return CCloudSimPage::ParseDate(doc[key].get<std::string>()).value_or(0);
}
}  // namespace

struct CCloudSimProviderHandlers {
  // Copies the flag under the lock and releases it before asking the simulator, so the store's
  // mutex is not held during the session check. Callers must not hold m_mutex, or they would
  // deadlock, and they return at once on false without writing an answer of their own.
  static bool Allowed(const CCloudSim& sim, const CCloudSimProviderStore& store, const httplib::Request& req,
                      CCloudSimReply& reply) {
    bool require = false;
    {
      std::lock_guard<std::mutex> lock(store.m_mutex);
      require = store.m_requireSession;
    }
    return !require || sim.RequireSession(req, reply);
  }

  static void Picture(CCloudSim& sim, const std::shared_ptr<CCloudSimProviderStore>& store, const std::string& pattern) {
    CCloudSim* simp = &sim;
    // The lambda holds a shared_ptr to the store but only a plain pointer to the simulator, so the
    // simulator must outlive its handlers.
    sim.AddResource("GET", pattern, [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
      if (!Allowed(*simp, *store, req, reply)) return;
      std::lock_guard<std::mutex> lock(store->m_mutex);
      const std::string id = req.matches[1].str();
      // Three cases in order: an id marked missing fails with 404, an id with stored bytes gets
      // those, and any other id gets the built-in picture, so pictures need no setup.
      if (store->m_missing.count(id) != 0) return reply.Fail(404, "no such picture");
      auto it = store->m_pictures.find(id);
      reply.Raw(200, "image/png", it != store->m_pictures.end() ? it->second : CCloudSimProviderStore::BuiltInPNG());
    });
  }

  // Under the store's lock.
  static bool FiledWithin(const CCloudSimProviderStore& store, const CCloudSimPage& page, const nlohmann::json& item) {
    // Looks up the arrival time by the item's number "i". A booking posted on 1 June for 20 June
    // is thus found by a search over 1 June through this check, and by one over 20 June through
    // Covers. Numbers without an entry in m_filedAt give false.
    if (!item.is_object() || !item.contains("i") || !item["i"].is_number_integer()) return false;
    auto it = store.m_filedAt.find(item["i"].get<int64_t>());
    return it != store.m_filedAt.end() && it->second >= page.startMs && it->second <= page.endMs;
  }

  // Filing and listing of one kind: appointments (maintenances, repairs)
  // or requests (rescues), dated by "a".
  static void Filing(CCloudSim& sim, const std::shared_ptr<CCloudSimProviderStore>& store, const std::string& kind,
                     const std::string& sub) {
    CCloudSim* simp = &sim;
    const std::string pattern = "vehicles/([^/]+)/" + kind + "/" + sub + "/([^/]+)";
    sim.AddResource("POST", pattern, [store, simp, kind](const httplib::Request& req, CCloudSimReply& reply) {
      if (!Allowed(*simp, *store, req, reply)) return;
      if (!IsProviderID(req.matches[2].str())) {
        reply.Fail(400, "服务商错误");
        return;
      }
      nlohmann::json doc = nlohmann::json::parse(req.body, nullptr, false);
      // parse is called without exceptions, so a broken body yields a value that is no object and
      // ends here as a 400. Requiring a readable "a" guarantees that each posted item can later be
      // dated and sorted.
      if (!doc.is_object() || !doc.contains("a") || !doc["a"].is_string() ||
          !CCloudSimPage::ParseDate(doc["a"].get<std::string>())) {
        reply.Fail(400, "请求格式错误");
        return;
      }
      std::lock_guard<std::mutex> lock(store->m_mutex);
      // The number is taken only after all checks passed, so refused requests use none up. "i" and
      // "c" overwrite whatever the client sent, and the key in m_filedAt must equal "i" for
      // FiledWithin to find the time.
      const int64_t number = store->m_nextNumber++;
      doc["i"] = number;
      doc["c"] = 0;
      store->m_filedAt[number] = FilingMs();
      store->m_filed[FiledKey(kind, req.matches[1].str(), req.matches[2].str())].push_back(doc);
      reply.JSON(nlohmann::json::object());
    });
    sim.AddResource("GET", pattern, [store, simp, kind](const httplib::Request& req, CCloudSimReply& reply) {
      if (!Allowed(*simp, *store, req, reply)) return;
      if (!IsProviderID(req.matches[2].str())) {
        reply.Fail(400, "服务商错误");
        return;
      }
      const auto page = CCloudSimPage::FromQuery(req, reply);
      if (!page) return;
      std::vector<nlohmann::json> items;
      {
        // Held only while copying; items are then the handler's own and can be sorted while other
        // requests go on filing.
        std::lock_guard<std::mutex> lock(store->m_mutex);
        auto it = store->m_filed.find(FiledKey(kind, req.matches[1].str(), req.matches[2].str()));
        if (it != store->m_filed.end()) {
          for (const auto& item : it->second) {
            // A booking for a day to come is listed from the moment it came
            // in, as a provider's desk lists what it received: dated by its
            // day alone it would stay out of every search until that day.
            if (page->Covers(item, "a") || FiledWithin(*store, *page, item)) items.push_back(item);
          }
        }
      }
      // Earliest date first; the stable sort leaves items with equal dates in the order they were
      // filed.
      std::stable_sort(items.begin(), items.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return DateOf(a, "a") < DateOf(b, "a");
      });
      reply.JSON(page->Cut(items));
    });
  }

  static void Install(CCloudSim& sim, const std::shared_ptr<CCloudSimProviderStore>& store) {
    CCloudSim* simp = &sim;
    // Pictures first: "sps/logo/x" is no vehicle's provider list.
    Picture(sim, store, R"(sps/logo/([^/]+))");
    Picture(sim, store, R"(sps/waiters/avatar/([^/]+))");
    Picture(sim, store, R"(sps/proclamations/image/([^/]+))");
    sim.AddResource("GET", R"(sps/([^/]+)/proclamations)",
                    [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
                      if (!Allowed(*simp, *store, req, reply)) return;
                      if (!IsProviderID(req.matches[1].str())) {
                        reply.Fail(400, "服务商错误");
                        return;
                      }
                      const auto page = CCloudSimPage::FromQuery(req, reply);
                      if (!page) return;
                      const int32_t sp = static_cast<int32_t>(std::stoll(req.matches[1].str()));
                      std::vector<nlohmann::json> items;
                      {
                        std::lock_guard<std::mutex> lock(store->m_mutex);
                        auto it = store->m_bulletins.find(sp);
                        if (it != store->m_bulletins.end()) {
                          for (const auto& item : it->second) {
                            // A bulletin without a readable "ts" is never listed, whatever the
                            // period.
                            if (page->Covers(item, "ts")) items.push_back(item);
                          }
                        }
                      }
                      // Newest first, as a notice board shows them.
                      std::stable_sort(items.begin(), items.end(),
                                       [](const nlohmann::json& a, const nlohmann::json& b) {
                                         return DateOf(a, "ts") > DateOf(b, "ts");
                                       });
                      reply.JSON(page->Cut(items));
                    });
    sim.AddResource("GET", R"(sps/([^/]+))", [store, simp](const httplib::Request& req, CCloudSimReply& reply) {
      if (!Allowed(*simp, *store, req, reply)) return;
      if (!CCloudSim::IsIdentifier(req.matches[1].str())) {
        reply.Fail(400, "车辆标识错误");
        return;
      }
      std::lock_guard<std::mutex> lock(store->m_mutex);
      // A vehicle that was never set gets the default provider, but one set to an empty list
      // answers an empty array. This is how a vehicle without providers is set up.
      auto it = store->m_providers.find(req.matches[1].str());
      reply.JSON(it != store->m_providers.end() ? nlohmann::json(it->second)
                                                : nlohmann::json::array({CCloudSimProviderStore::DefaultProvider()}));
    });
    Filing(sim, store, "maintenances", "appointments");
    Filing(sim, store, "repairs", "appointments");
    Filing(sim, store, "rescues", "requests");
  }
};

// The store is shared between the returned pointer and the handlers' lambdas, so it stays alive
// even when the caller drops its pointer.
std::shared_ptr<CCloudSimProviderStore> CCloudSimProviderStore::Install(CCloudSim& sim) {
  auto store = std::make_shared<CCloudSimProviderStore>();
  CCloudSimProviderHandlers::Install(sim, store);
  return store;
}

void CCloudSimProviderStore::SetRequireSession(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_requireSession = on;
}

// Replaces the vehicle's whole list; nothing is merged with an earlier one.
void CCloudSimProviderStore::SetProviders(const std::string& vehicle, const std::vector<nlohmann::json>& providers) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_providers[vehicle] = providers;
}

nlohmann::json CCloudSimProviderStore::DefaultProvider() {
  return {{"t", 1},
          {"i", 7},
          {"n", "城东汽车服务中心"},
          {"a", "东城区建国门内大街 18 号"},
          {"h", 116.5},
          {"v", 39.25},
          {"s", 3},
          {"l", "LOGO7"},
          {"o", nlohmann::json::array({{{"n", "救援"}, {"p", "400-800-1234"}}})},
          {"w", nlohmann::json::array({{{"n", "王师傅"}, {"p", "13800000000"}, {"d", "服务顾问"}, {"a", "AV71"}}})}};
}

// Adds without checking the document or its date; ordering and the choice by period happen on each
// request.
void CCloudSimProviderStore::AddBulletin(int32_t spID, const nlohmann::json& bulletin) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bulletins[spID].push_back(bulletin);
}

// Together with SetMissingPicture this keeps an id in at most one of m_pictures and m_missing.
// Without the erase, the picture would still answer 404, because the handler looks at m_missing
// first.
void CCloudSimProviderStore::SetPicture(const std::string& id, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pictures[id] = bytes;
  m_missing.erase(id);
}

void CCloudSimProviderStore::SetMissingPicture(const std::string& id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pictures.erase(id);
  m_missing.insert(id);
}

std::string CCloudSimProviderStore::BuiltInPNG() {
  // A 1x1 opaque red PNG.
  static const unsigned char kPNG[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
      0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
      0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed because the data contains zero bytes, at which a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(kPNG), sizeof(kPNG));
}

// Returns a copy in filing order, which stays valid while handlers go on adding; a key with
// nothing filed gives an empty vector.
std::vector<nlohmann::json> CCloudSimProviderStore::Filed(const std::string& kind, const std::string& vehicle,
                                                          int32_t spID) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_filed.find(FiledKey(kind, vehicle, std::to_string(spID)));
  return it != m_filed.end() ? it->second : std::vector<nlohmann::json>();
}

// Puts an item in place without a POST. A given "i" is kept, otherwise the next number from the
// shared counter is used. No arrival time is recorded, so an item numbered here is listed only in
// periods that cover its "a"; without a readable "a" it shows up in Filed alone.
void CCloudSimProviderStore::File(const std::string& kind, const std::string& vehicle, int32_t spID,
                                  nlohmann::json item) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!item.contains("i")) item["i"] = m_nextNumber++;
  m_filed[FiledKey(kind, vehicle, std::to_string(spID))].push_back(std::move(item));
}
