/*
 * Keeps a public catalogue, its pictures and the users' own unit lists in memory for each base
 * path in kBases, and serves them as resources. Storing a user's list gives it a new version time
 * and copies its shared units into the catalogue, which the paging and file resources read. One
 * non-recursive mutex guards all of it. AddCatalogueItemLocked and NewImageID expect the caller to
 * hold it, while AddCatalogueItem, Picture, MyUnits, LastUpdateMs and StoreMyUnits take it
 * themselves and would deadlock if called with it held.
 */
#include "tools/cloud_sim/CCloudSimUnits.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tools/cloud_sim/CCloudSim.h"

namespace {
std::string IsoMs(int64_t ms) {
  // Rounds down for times before 1970 as well, so that millis stays within 0 to 999: -1 gives
  // second -1 and 999 ms, written 1969-12-31T23:59:59.999Z. Plain division would give second 0 and
  // -1 ms.
  const time_t seconds = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  const int millis = static_cast<int>(ms - static_cast<int64_t>(seconds) * 1000);
  struct tm parts = {};
  gmtime_r(&seconds, &parts);
  char text[96];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
  return text;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Accepts plain decimal digits up to 4294967295; an empty text, a sign or a space is refused. The
// limit of ten characters keeps the 64-bit sum from overflowing before the range check, and it
// also refuses longer texts that are only padded with zeros.
bool ParseCount(const std::string& text, uint32_t* out) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFull) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

void PutU32BE(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts the data alone, but the CRC covers the type and the data, which is why the two
// are joined first. An empty chunk such as IEND still gets its length 0 and a CRC.
void PngChunk(std::string& out, const char* type, const std::string& data) {
  PutU32BE(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutU32BE(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

bool IsUnitBase(const std::string& base) { return base.rfind("units/", 0) == 0; }
}  // namespace

std::string CCloudSimUnits::SolidPng(uint32_t width, uint32_t height, uint32_t rgba) {
  std::string raw;
  // Each row is one filter byte and four bytes per pixel, so an 8 by 8 picture takes 8 * (1 + 32)
  // = 264 bytes. The casts to size_t keep the product from wrapping at 32 bits on 64-bit builds.
  raw.reserve(static_cast<size_t>(height) * (1 + 4 * static_cast<size_t>(width)));
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    // Big-endian order puts red first: 0xD04020FF becomes D0 40 20 FF, an opaque colour.
    for (uint32_t x = 0; x < width; ++x) PutU32BE(raw, rgba);
  }
  // compressBound gives the largest size the result can have; compress then sets packedSize to the
  // real one, and the string must be cut to it or the IDAT chunk would end in stray zeros.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
           raw.size());
  packed.resize(packedSize);
  std::string head;
  PutU32BE(head, width);
  PutU32BE(head, height);
  // The explicit lengths here and in the chunk data matter because these bytes include zeros, at
  // which a plain C string would end.
  head += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PngChunk(png, "IHDR", head);
  PngChunk(png, "IDAT", packed);
  PngChunk(png, "IEND", std::string());
  return png;
}

void CCloudSimUnits::AddCatalogueItem(const std::string& base, Item item) {
  std::lock_guard<std::mutex> lock(m_mutex);
  AddCatalogueItemLocked(base, std::move(item));
}

// The caller must hold m_mutex. An item whose id is already listed is replaced whole and in place,
// counters included, so it keeps its position in the catalogue; otherwise the item goes to the
// end.
void CCloudSimUnits::AddCatalogueItemLocked(const std::string& base, Item item) {
  Base& b = BaseOf(base);
  // The picture is filed under the id in "i", where the image resource looks it up. This has to
  // happen before the item is moved from below.
  if (item.picture && item.fields.contains("i") && item.fields["i"].is_string()) {
    b.pictures[item.fields["i"].get<std::string>()] = *item.picture;
  }
  for (Item& existing : b.catalogue) {
    if (existing.fields.value("id", std::string()) == item.fields.value("id", std::string())) {
      existing = std::move(item);
      return;
    }
  }
  b.catalogue.push_back(std::move(item));
}

size_t CCloudSimUnits::CatalogueSize(const std::string& base) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_bases.find(base);
  return it == m_bases.end() ? 0 : it->second.catalogue.size();
}

std::vector<CCloudSimUnits::MyUnit> CCloudSimUnits::MyUnits(const std::string& user, const std::string& base) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto b = m_bases.find(base);
  // Looking up with find keeps this read from creating anything; an unknown base or user simply
  // gives an empty list.
  if (b == m_bases.end()) return {};
  auto l = b->second.lists.find(user);
  return l == b->second.lists.end() ? std::vector<MyUnit>() : l->second.units;
}

// Puts a list in place with a time of the caller's choice and, unlike StoreMyUnits, leaves the
// catalogue alone. A later upload still gets a time after timeMs.
void CCloudSimUnits::SetMyUnits(const std::string& user, const std::string& base, std::vector<MyUnit> units,
                                int64_t timeMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& list = BaseOf(base).lists[user];
  list.units = std::move(units);
  list.timeMs = timeMs;
}

// Replaces the user's whole list and returns its new version time, which the catalogue entries
// made from its shared units carry too.
int64_t CCloudSimUnits::StoreMyUnits(const std::string& user, const std::string& base, std::vector<MyUnit> units) {
  // One step under the lock: two uploads of one list at once still get two
  // versions, and the catalogue never lists a unit of a list that lost.
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& list = BaseOf(base).lists[user];
  const int64_t changed = NextChangeMs(list.timeMs);
  // Shared units (status 2 or 5) are listed in the public catalogue.
  for (const MyUnit& unit : units) {
    // A missing or non-integer "s" counts as 0, which means the unit is not shared.
    const int64_t status = unit.fields.contains("s") && unit.fields["s"].is_number_integer()
                               ? unit.fields["s"].get<int64_t>()
                               : 0;
    if (status != 2 && status != 5) continue;
    Item item;
    // Only these fields reach the public entry, and only those the unit has, so an absent one does
    // not turn into a null.
    for (const char* key : {"id", "t", "d", "vt", "vn", "pid", "pvn"}) {
      if (unit.fields.contains(key)) item.fields[key] = unit.fields[key];
    }
    // The owner's name comes from the user argument, not from anything in the uploaded fields.
    item.fields["on"] = user;
    item.timeMs = changed;
    item.data = unit.data.value_or(std::string());
    AddCatalogueItemLocked(base, std::move(item));
  }
  // Moved only now, since the loop above still reads the units.
  list.units = std::move(units);
  list.timeMs = changed;
  return changed;
}

// No value means the user has no list under this base, which differs from an empty list that was
// stored.
std::optional<int64_t> CCloudSimUnits::LastUpdateMs(const std::string& user, const std::string& base) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto b = m_bases.find(base);
  if (b == m_bases.end()) return std::nullopt;
  auto l = b->second.lists.find(user);
  return l == b->second.lists.end() ? std::nullopt : l->second.timeMs;
}

std::optional<std::string> CCloudSimUnits::Picture(const std::string& base, const std::string& imageID) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto b = m_bases.find(base);
  if (b == m_bases.end()) return std::nullopt;
  auto p = b->second.pictures.find(imageID);
  if (p == b->second.pictures.end()) return std::nullopt;
  return p->second;
}

// The caller must hold m_mutex, since the counter is advanced without a lock of its own. The id is
// "IMG" and 29 hex digits, 32 characters in all.
std::string CCloudSimUnits::NewImageID() {
  char text[40];
  std::snprintf(text, sizeof(text), "IMG%029llX", static_cast<unsigned long long>(m_nextImage++));
  return text;
}

int64_t CCloudSimUnits::NextChangeMs(const std::optional<int64_t>& last) const {
  // Whole seconds that always move on, so that every change is a new version.
  int64_t seconds = NowMs() / 1000;
  // With a last change at 5000 and a clock at 5300, both fall in second 5, so the result is 6000.
  // A clock set back is handled the same way: the version still moves one second past the last.
  if (last && seconds <= *last / 1000) seconds = *last / 1000 + 1;
  return seconds * 1000;
}

// Adds three items to each base through AddCatalogueItem, so it must run without the lock held.
// The ids are the same on each run, so seeding again replaces the examples and does not double
// them.
void CCloudSimUnits::SeedExamples() {
  static const uint32_t kColours[3] = {0xD04020FFu, 0x20A040FFu, 0x2040D0FFu};
  const int64_t now = NowMs();
  for (const char* base : kBases) {
    for (int i = 0; i < 3; ++i) {
      Item item;
      char id[40];
      // The id has 4 + 4 + 24 = 32 characters and carries the length of the base path: for
      // units/warnings, 14 characters long, the second group is 000E.
      std::snprintf(id, sizeof(id), "5EED%04X%024X", static_cast<unsigned>(std::string(base).size()), i + 1);
      item.fields = {{"id", id},
                     {"t", std::string("Example ") + std::to_string(i + 1)},
                     {"d", std::string("An example of ") + base},
                     {"vt", 0},
                     {"vn", 1},
                     {"oi", 1},
                     {"on", "kestrovane"}};
      // The values make the orders differ: times fall by a minute and downloads go 30, 20, 10, so
      // both list the examples as 1, 2, 3, while recommendations 0, 1, 2 list them as 3, 2, 1.
      item.timeMs = now - i * 60000;
      item.downloads = 10 * (3 - i);
      item.recommends = i;
      item.data = std::string("example unit file ") + id;
      if (std::string(base) != "units/warnings") {  // warning units have no picture
        item.fields["i"] = std::string("PIC") + id;
        item.picture = SolidPng(8, 8, kColours[i]);
      }
      AddCatalogueItem(base, std::move(item));
    }
  }
}

void CCloudSimUnits::Install(const std::shared_ptr<CCloudSimUnits>& store, CCloudSim& sim) {
  for (const char* basePtr : kBases) {
    // The handlers capture this copy by value, so each keeps its own base after the loop has moved
    // on.
    const std::string base = basePtr;

    sim.AddResource("GET", base + "/(bytime|bydownloads|byrecommends)",
                    [store, base](const httplib::Request& req, CCloudSimReply& reply) {
                      uint32_t offset = 0, limit = 0;
                      // A missing parameter reads as an empty text, which ParseCount refuses, so
                      // both offset and limit are required.
                      if (!ParseCount(req.get_param_value("offset"), &offset) ||
                          !ParseCount(req.get_param_value("limit"), &limit)) {
                        return reply.Fail(400, "bad offset or limit");
                      }
                      const std::string order = req.matches[1];
                      std::lock_guard<std::mutex> lock(store->m_mutex);
                      std::vector<const Item*> items;
                      // Pointers spare copying the file data, and they stay valid because the lock
                      // is held until the reply is built. Ties keep the catalogue's order in the
                      // stable sort.
                      for (const Item& item : store->BaseOf(base).catalogue) items.push_back(&item);
                      std::stable_sort(items.begin(), items.end(), [&order](const Item* a, const Item* b) {
                        if (order == "bytime") return a->timeMs > b->timeMs;
                        if (order == "bydownloads") return a->downloads > b->downloads;
                        return a->recommends > b->recommends;
                      });
                      nlohmann::json page = nlohmann::json::array();
                      // With three items, offset 1 and limit 1, the page holds the second item
                      // while "c" still says 3. An offset past the end gives an empty page with
                      // the full count.
                      for (size_t i = offset; i < items.size() && page.size() < limit; ++i) {
                        nlohmann::json fields = items[i]->fields;
                        fields["ts"] = IsoMs(items[i]->timeMs);
                        fields["ds"] = items[i]->downloads;
                        fields["rs"] = items[i]->recommends;
                        page.push_back(std::move(fields));
                      }
                      reply.JSON({{"c", items.size()}, {"i", std::move(page)}});
                    });

    sim.AddResource("GET", base + "/(.+)/data", [store, base](const httplib::Request& req, CCloudSimReply& reply) {
      const std::string id = req.matches[1];
      std::lock_guard<std::mutex> lock(store->m_mutex);
      for (Item& item : store->BaseOf(base).catalogue) {
        if (item.fields.value("id", std::string()) == id) {
          // Each fetch counts as a download and so can change the bydownloads order; the lock
          // covers this write too.
          ++item.downloads;
          return reply.Raw(200, "application/octet-stream", item.data);
        }
      }
      reply.Fail(404, "unit not found");
    });

    sim.AddResource("GET", base + "/image/(.+)", [store, base](const httplib::Request& req, CCloudSimReply& reply) {
      // Picture takes the lock itself and returns a copy, so the handler must not lock here.
      std::optional<std::string> picture = store->Picture(base, req.matches[1]);
      if (!picture) return reply.Fail(404, "picture not found");
      reply.Raw(200, "image/png", std::move(*picture));
    });

    // Bases outside units/ have only the three public resources above; the resources below need a
    // session.
    if (!IsUnitBase(base)) continue;

    sim.AddResource("GET", base + "/lastupdatetime", [store, base, &sim](const httplib::Request& req,
                                                                           CCloudSimReply& reply) {
      const std::optional<std::string> user = sim.RequireSession(req, reply);
      if (!user) return;
      std::optional<int64_t> time = store->LastUpdateMs(*user, base);
      // A user without a stored list gets time 0, written 1970-01-01T00:00:00.000Z.
      reply.JSON(IsoMs(time.value_or(0)));
    });

    sim.AddResource("PUT", base + "/(.+)/image", [store, base, &sim](const httplib::Request& req,
                                                                          CCloudSimReply& reply) {
      if (!sim.RequireSession(req, reply)) return;
      const httplib::MultipartFormData* part = CCloudSim::Part(req, "image");
      if (part == nullptr || part->filename != "noname" || part->content.empty()) {
        return reply.Fail(400, "no picture");
      }
      // One lock covers drawing the id and filing the picture, so two uploads at once cannot get
      // the same id.
      std::lock_guard<std::mutex> lock(store->m_mutex);
      const std::string imageID = store->NewImageID();
      store->BaseOf(base).pictures[imageID] = part->content;
      reply.JSON(imageID);
    });

    sim.AddResource("GET", base, [store, base, &sim](const httplib::Request& req, CCloudSimReply& reply) {
      const std::optional<std::string> user = sim.RequireSession(req, reply);
      if (!user) return;
      std::vector<MyUnit> units = store->MyUnits(*user, base);
      nlohmann::json doc = nlohmann::json::array();
      std::vector<std::optional<std::string>> parts;
      for (MyUnit& unit : units) {
        // Fields and files are pushed in step, since the client can match them only by position. A
        // unit without a file still adds a null part to hold its place.
        doc.push_back(unit.fields);
        parts.push_back(std::move(unit.data));
      }
      reply.Jsonex(doc, parts);
    });

    sim.AddResource("PUT", base, [store, base, &sim](const httplib::Request& req, CCloudSimReply& reply) {
      const std::optional<std::string> session = sim.RequireSession(req, reply);
      if (!session) return;
      nlohmann::json doc;
      std::vector<std::optional<std::string>> parts;
      if (!CCloudSim::ReadJsonexRequest(req, &doc, &parts) || !doc.is_array() ||
          (doc.size() != parts.size() && !(doc.empty() && parts.empty()))) {
        return reply.Fail(400, "bad unit list");
      }
      // The list is built completely before anything is stored, so one bad unit answers 400 and
      // leaves the user's earlier list untouched.
      std::vector<MyUnit> units;
      for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& fields = doc[i];
        if (!fields.is_object() || !fields.contains("id") || !fields["id"].is_string() ||
            !CCloudSim::IsIdentifier(fields["id"].get<std::string>())) {
          return reply.Fail(400, "bad unit");
        }
        units.push_back(MyUnit{fields, parts[i]});
      }
      reply.JSON(IsoMs(store->StoreMyUnits(*session, base, std::move(units))));
    });
  }
}

std::shared_ptr<CCloudSimUnits> CloudSimInstallUnitResources(CCloudSim& sim) {
  auto store = std::make_shared<CCloudSimUnits>();
  CCloudSimUnits::Install(store, sim);
  return store;
}
