// CCloudSimUnits.h - the unit and skin resources of the simulated cloud
// service: for each of the four bases ("units/dashboards",
// "units/inspections", "units/warnings", "skins/dashboards") a public
// catalogue searched by page in three orders, each item's file and picture;
// for the three unit bases also each user's own list (jsonex, one file part
// per unit) with its time of last change, and the picture upload. A unit of
// a user's list whose status word marks it shared (2 or 5) joins the
// catalogue under the user's name.
//
// The user lists need a session (CCloudSim::RequireSession). Handlers run on
// the server's threads; the store has its own lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CCloudSim;

class CCloudSimUnits {
 public:
  static constexpr const char* kBases[4] = {"units/dashboards", "units/inspections", "units/warnings",
                                            "skins/dashboards"};

  // One catalogue item: its JSON as the service lists it ("id", "t", "d",
  // "vt", "vn", "pid", "pvn", "i", "oi", "on"; "ts", "ds", "rs" are made
  // from the three fields below), its file and its picture.
  struct Item {
    nlohmann::json fields = nlohmann::json::object();
    int64_t timeMs = 0;
    int64_t downloads = 0;
    int64_t recommends = 0;
    std::string data;
    std::optional<std::string> picture;  // PNG bytes under fields["i"]
  };
  // One unit of a user's list: its dictionary and its file part.
  struct MyUnit {
    nlohmann::json fields = nlohmann::json::object();
    std::optional<std::string> data;
  };

  // Adds an item to a base's catalogue (replacing one of the same "id").
  void AddCatalogueItem(const std::string& base, Item item);
  size_t CatalogueSize(const std::string& base) const;
  // The user's list of a unit base, and its time of last change (none: the
  // list was never stored; the service then answers the time 0).
  std::vector<MyUnit> MyUnits(const std::string& user, const std::string& base) const;
  void SetMyUnits(const std::string& user, const std::string& base, std::vector<MyUnit> units, int64_t timeMs);
  std::optional<int64_t> LastUpdateMs(const std::string& user, const std::string& base) const;
  // An upload of the user's list: stores it under a new time of change,
  // lists its shared units (status 2 or 5) in the catalogue, and returns
  // that time.
  int64_t StoreMyUnits(const std::string& user, const std::string& base, std::vector<MyUnit> units);
  // The picture stored under an id of a base, if any.
  std::optional<std::string> Picture(const std::string& base, const std::string& imageID) const;

  // A few items in each catalogue with small pictures, for runs by hand.
  void SeedExamples();

  // A w x h PNG of one colour (RGBA), the pictures of the simulator.
  static std::string SolidPng(uint32_t width, uint32_t height, uint32_t rgba);

  // Adds the resources of every base to the simulator; its handlers keep
  // the store.
  static void Install(const std::shared_ptr<CCloudSimUnits>& store, CCloudSim& sim);

 private:
  struct Base {
    std::vector<Item> catalogue;
    std::map<std::string, std::string> pictures;  // image id -> bytes
    struct List {
      std::vector<MyUnit> units;
      std::optional<int64_t> timeMs;
    };
    std::map<std::string, List> lists;  // user -> list
  };
  Base& BaseOf(const std::string& base) { return m_bases[base]; }
  void AddCatalogueItemLocked(const std::string& base, Item item);
  std::string NewImageID();
  int64_t NextChangeMs(const std::optional<int64_t>& last) const;

  mutable std::mutex m_mutex;
  std::map<std::string, Base> m_bases;
  uint64_t m_nextImage = 1;
};

// Adds the unit and skin resources to the simulator; the store lives as long
// as the simulator's handlers.
std::shared_ptr<CCloudSimUnits> CloudSimInstallUnitResources(CCloudSim& sim);
