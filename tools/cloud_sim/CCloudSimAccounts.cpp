/*
 * Keeps owners, their vehicles and their pictures in memory and answers the simulator's account
 * and vehicle requests from them. Install registers handlers that share the store and hold its
 * mutex for the whole request. A handler that changes data usually finds the owner through the
 * session, reads the JSON body, edits the owner's record and ends in AnswerScore, which moves the
 * sync time, adds bonus points and sends the new score. SessionOwner and ReadBody fill the failure
 * reply themselves, so their callers just return.
 */
#include "tools/cloud_sim/CCloudSimAccounts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "tools/cloud_sim/CCloudSim.h"

namespace {
using Handler = CCloudSim::Handler;

// Gives an empty text when "f" or its "id" is missing or of the wrong type, so callers must treat
// empty as no id.
std::string VehicleIDOf(const nlohmann::json& vehicle) {
  if (!vehicle.is_object() || !vehicle.contains("f") || !vehicle["f"].is_object()) return std::string();
  const nlohmann::json& f = vehicle["f"];
  auto it = f.find("id");
  return it != f.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::shared_ptr<CCloudSimAccounts> CCloudSimAccounts::Install(CCloudSim& sim) {
  std::shared_ptr<CCloudSimAccounts> store(new CCloudSimAccounts(sim));
  // The lambda holds the shared pointer, so the store lives as long as the registered resources
  // even if the caller drops the result.
  auto add = [&sim, store](const char* method, const char* pattern,
                           void (CCloudSimAccounts::*answer)(const httplib::Request&, CCloudSimReply&)) {
    sim.AddResource(method, pattern, [store, answer](const httplib::Request& req, CCloudSimReply& reply) {
      // Held until the handler returns, so pointers into m_owners stay valid meanwhile. Handlers
      // therefore use the maps directly and not the public readers, which lock the same mutex.
      std::lock_guard<std::mutex> lock(store->m_mutex);
      (store.get()->*answer)(req, reply);
    });
  };
  add("PUT", "auth", &CCloudSimAccounts::Logon);
  add("DELETE", "auth", &CCloudSimAccounts::Logoff);
  add("POST", "owner", &CCloudSimAccounts::Signup);
  add("PUT", "owner", &CCloudSimAccounts::UpdateProfile);
  add("PUT", "owner/sync", &CCloudSimAccounts::Sync);
  add("PUT", "owner/password", &CCloudSimAccounts::ChangePassword);
  // Registered by hand because UploadAvatar takes a third argument; null stands for the owner's
  // own picture.
  sim.AddResource("PUT", "owner/avatar", [store](const httplib::Request& req, CCloudSimReply& reply) {
    std::lock_guard<std::mutex> lock(store->m_mutex);
    store->UploadAvatar(req, reply, nullptr);
  });
  add("GET", "owner/avatar/([^/]+)", &CCloudSimAccounts::GetAvatar);
  add("POST", "vehicles", &CCloudSimAccounts::AddVehicle);
  add("PUT", "vehicles/fundamental", &CCloudSimAccounts::UpdateFundamental);
  add("GET", "vehicles/avatar/([^/]+)", &CCloudSimAccounts::GetAvatar);
  // The routes for "m", "d" and "b" differ only in the key of the vehicle's JSON that the body
  // replaces.
  sim.AddResource("PUT", "vehicles/([^/]+)/maintenance", [store](const httplib::Request& req, CCloudSimReply& reply) {
    std::lock_guard<std::mutex> lock(store->m_mutex);
    store->UpdateVehiclePart(req, reply, "m");
  });
  sim.AddResource("PUT", "vehicles/([^/]+)/dynamic", [store](const httplib::Request& req, CCloudSimReply& reply) {
    std::lock_guard<std::mutex> lock(store->m_mutex);
    store->UpdateVehiclePart(req, reply, "d");
  });
  sim.AddResource("PUT", "vehicles/([^/]+)/device", [store](const httplib::Request& req, CCloudSimReply& reply) {
    std::lock_guard<std::mutex> lock(store->m_mutex);
    store->UpdateVehiclePart(req, reply, "b");
  });
  // A group stops at a slash and a pattern must match the whole path, so this does not collide
  // with the "device" route above.
  add("PUT", "vehicles/([^/]+)/device/request", &CCloudSimAccounts::RequestBinding);
  sim.AddResource("PUT", "vehicles/([^/]+)/avatar", [store](const httplib::Request& req, CCloudSimReply& reply) {
    std::lock_guard<std::mutex> lock(store->m_mutex);
    const std::string id = req.matches[1];
    store->UploadAvatar(req, reply, &id);
  });
  add("DELETE", "vehicles/([^/]+)", &CCloudSimAccounts::DeleteVehicle);
  return store;
}

// For a name already present this replaces the digest and profile but keeps vehicles, points and
// level.
void CCloudSimAccounts::AddOwner(const std::string& name, const std::string& digest, const nlohmann::json& profile) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Owner& owner = m_owners[name];
  owner.digest = digest;
  owner.profile = profile.is_object() ? profile : nlohmann::json::object();
  Touch(owner);
}

bool CCloudSimAccounts::HasOwner(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_owners.count(name) != 0;
}

std::optional<std::string> CCloudSimAccounts::Digest(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_owners.find(name);
  if (it == m_owners.end()) return std::nullopt;
  return it->second.digest;
}

// An unknown name gives JSON null, whereas an owner added without a profile gives an empty object.
nlohmann::json CCloudSimAccounts::Profile(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_owners.find(name);
  return it != m_owners.end() ? it->second.profile : nlohmann::json();
}

nlohmann::json CCloudSimAccounts::Vehicles(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_owners.find(name);
  return it != m_owners.end() ? nlohmann::json(it->second.vehicles) : nlohmann::json();
}

int64_t CCloudSimAccounts::SyncSeconds(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_owners.find(name);
  return it != m_owners.end() ? it->second.syncSeconds : 0;
}

std::optional<std::string> CCloudSimAccounts::Avatar(const std::string& id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_avatars.find(id);
  if (it == m_avatars.end()) return std::nullopt;
  return it->second;
}

// Formats UTC with the milliseconds fixed at zero: 0 gives "1970-01-01T00:00:00.000Z". The
// additions are needed because tm counts years from 1900 and months from 0.
std::string CCloudSimAccounts::ISOText(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm tm = {};
  gmtime_r(&t, &tm);
  char text[64];
  snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.000Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
           tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// Makes the sync time grow with every call, even twice within a second or after the clock was set
// back. With now and syncSeconds both 1000 the result is 1001, so the value can run ahead of the
// clock.
void CCloudSimAccounts::Touch(Owner& owner) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  owner.syncSeconds = std::max(now, owner.syncSeconds + 1);
}

bool CCloudSimAccounts::ReadBody(const httplib::Request& req, CCloudSimReply& reply, nlohmann::json* body) {
  *body = nlohmann::json::parse(req.body, nullptr, false);
  // A text that is not JSON parses to a discarded value, which is no object either, so one test
  // refuses both that and arrays or plain values.
  if (body->is_object()) return true;
  reply.Fail(400, kBadRequestText);
  return false;
}

// An empty text passes as well as a digest. Refusing everything that is not a string lets callers
// convert the value afterwards without an exception.
bool CCloudSimAccounts::IsDigestOrEmpty(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.empty() || CCloudSim::IsDigest(text);
}

CCloudSimAccounts::Owner* CCloudSimAccounts::SessionOwner(const httplib::Request& req, CCloudSimReply& reply) {
  const std::optional<std::string> user = m_sim.RequireSession(req, reply);
  if (!user) return nullptr;
  auto it = m_owners.find(*user);
  // A session can name a user this store does not hold; the client gets the same answer as without
  // a session.
  if (it == m_owners.end()) {
    reply.Fail(401, CCloudSim::kNoSessionText);
    return nullptr;
  }
  return &it->second;
}

// An empty id matches nothing, or it would find a vehicle that has no id itself. The pointer leads
// into the owner's list and must not be used after vehicles are added or removed.
nlohmann::json* CCloudSimAccounts::FindVehicle(Owner& owner, const std::string& id) {
  for (nlohmann::json& vehicle : owner.vehicles) {
    if (!id.empty() && VehicleIDOf(vehicle) == id) return &vehicle;
  }
  return nullptr;
}

// Adds up the integer totals "m" and "t" found under "d", "t" of the owner's vehicles. Two
// vehicles with "m" of 120 and 30 give 150; one without travel data adds nothing. "b" is left out
// when there are no bonuses.
nlohmann::json CCloudSimAccounts::ScoreJSON(const Owner& owner, const std::vector<Bonus>* bonuses,
                                            bool promoted) const {
  nlohmann::json score = {{"mp", 0},
                          {"tp", 0},
                          {"m", 0},
                          {"t", 0},
                          {"l", owner.level},
                          {"p", owner.points},
                          {"u", promoted},
                          {"st", ISOText(owner.syncSeconds)}};
  int64_t mileage = 0, time = 0;
  for (const nlohmann::json& vehicle : owner.vehicles) {
    const nlohmann::json* travel = nullptr;
    // The contains tests must come first: operator[] on a const object with a missing key is
    // undefined.
    if (vehicle.contains("d") && vehicle["d"].is_object() && vehicle["d"].contains("t")) travel = &vehicle["d"]["t"];
    if (travel == nullptr || !travel->is_object()) continue;
    if (travel->contains("m") && (*travel)["m"].is_number_integer()) mileage += (*travel)["m"].get<int64_t>();
    if (travel->contains("t") && (*travel)["t"].is_number_integer()) time += (*travel)["t"].get<int64_t>();
  }
  score["m"] = mileage;
  score["t"] = time;
  if (bonuses != nullptr && !bonuses->empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (const Bonus& bonus : *bonuses) list.push_back({{"t", 1}, {"n", bonus.title}, {"p", bonus.points}});
    score["b"] = list;
  }
  return score;
}

// The sync time is moved first because the score reports it. Each 100 points make a level,
// starting at 1: 95 points and a bonus of 5 give 100, so the level goes from 1 to 2 and "u" is
// true. The optional text goes out as "d".
void CCloudSimAccounts::AnswerScore(Owner& owner, CCloudSimReply& reply, const std::vector<Bonus>& bonuses,
                                    const std::optional<std::string>& text) {
  Touch(owner);
  const int before = owner.level;
  for (const Bonus& bonus : bonuses) owner.points += bonus.points;
  owner.level = 1 + static_cast<int>(owner.points / 100);
  nlohmann::json score = ScoreJSON(owner, &bonuses, owner.level > before);
  if (text) score["d"] = *text;
  reply.JSON(score);
}

// "AV" and 30 zero-padded hex digits make 32 characters. The counter is raised before use, so the
// first id ends in 1.
std::string CCloudSimAccounts::NewAvatarID() {
  char id[40];
  snprintf(id, sizeof(id), "AV%030llX", static_cast<unsigned long long>(++m_avatarCount));
  return id;
}

void CCloudSimAccounts::Logon(const httplib::Request& req, CCloudSimReply& reply) {
  nlohmann::json body;
  if (!ReadBody(req, reply, &body)) return;
  // The null default turns a missing field into a value the type checks below refuse.
  const nlohmann::json name = body.value("n", nlohmann::json());
  const nlohmann::json digest = body.value("p", nlohmann::json());
  auto it = name.is_string() ? m_owners.find(name.get<std::string>()) : m_owners.end();
  // The order of the tests matters: the iterator is checked before it is followed, and the digest
  // is known to be a string before it is converted. An unknown name and a wrong digest get the
  // same answer.
  if (it == m_owners.end() || !IsDigestOrEmpty(digest) || digest.get<std::string>() != it->second.digest) {
    return reply.Fail(400, kWrongPasswordText);
  }
  m_sim.OpenSession(it->first, reply);
  nlohmann::json answer = {{"i", it->second.profile}, {"s", ScoreJSON(it->second, nullptr, false)}};
  answer["v"] = it->second.vehicles;
  reply.JSON(answer);
}

void CCloudSimAccounts::Logoff(const httplib::Request& req, CCloudSimReply& reply) {
  // Asks for the session alone, so it can be closed even when the store has no such owner.
  if (!m_sim.RequireSession(req, reply)) return;
  m_sim.CloseSession(req);
  reply.Empty();
}

void CCloudSimAccounts::Signup(const httplib::Request& req, CCloudSimReply& reply) {
  nlohmann::json body;
  if (!ReadBody(req, reply, &body)) return;
  const nlohmann::json logon = body.value("l", nlohmann::json());
  // Each contains test guards the access after it, since logon is const. The name must not be
  // empty, but the digest may be.
  if (!logon.is_object() || !logon.contains("n") || !logon["n"].is_string() || logon["n"].get<std::string>().empty() ||
      !logon.contains("p") || !IsDigestOrEmpty(logon["p"])) {
    return reply.Fail(400, kBadRequestText);
  }
  const std::string name = logon["n"];
  if (m_owners.count(name) != 0) return reply.Fail(409, kNameTakenText);
  // Creates the owner, so it stands after all checks: a refused sign-up leaves no entry behind.
  Owner& owner = m_owners[name];
  owner.digest = logon["p"];
  if (body.contains("i") && body["i"].is_object()) owner.profile = body["i"];
  if (body.contains("v") && body["v"].is_array()) {
    for (const nlohmann::json& vehicle : body["v"]) {
      // Entries that are not objects are dropped without failing the request.
      if (vehicle.is_object()) owner.vehicles.push_back(vehicle);
    }
  }
  // The new owner is logged on: the sign-up's answer sets the session cookie.
  m_sim.OpenSession(name, reply);
  AnswerScore(owner, reply, {{"注册", 10}});
}

void CCloudSimAccounts::UpdateProfile(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  // Replaces the whole profile: a picture id in "a" survives only if the body carries it.
  owner->profile = body;
  AnswerScore(*owner, reply, {});
}

// A missing "i" or "v" leaves that part as it was, while an empty "v" array removes all vehicles.
// The ids of the vehicles are not checked here, unlike in AddVehicle.
void CCloudSimAccounts::Sync(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  if (body.contains("i") && body["i"].is_object()) owner->profile = body["i"];
  if (body.contains("v") && body["v"].is_array()) {
    owner->vehicles.clear();
    for (const nlohmann::json& vehicle : body["v"]) {
      if (vehicle.is_object()) owner->vehicles.push_back(vehicle);
    }
  }
  AnswerScore(*owner, reply, {});
}

void CCloudSimAccounts::ChangePassword(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  const nlohmann::json oldDigest = body.value("o", nlohmann::json());
  const nlohmann::json newDigest = body.value("n", nlohmann::json());
  // The old digest is checked before the new one, so a request wrong in both gets the old-password
  // text.
  if (!IsDigestOrEmpty(oldDigest) || oldDigest.get<std::string>() != owner->digest) {
    return reply.Fail(400, kWrongOldPasswordText);
  }
  if (!IsDigestOrEmpty(newDigest)) return reply.Fail(400, kBadRequestText);
  owner->digest = newDigest;
  // Called directly because this answer carries no score and so does not pass through AnswerScore.
  Touch(*owner);
  reply.Empty();
}

void CCloudSimAccounts::UploadAvatar(const httplib::Request& req, CCloudSimReply& reply, const std::string* vehicleID) {
  Owner* owner = SessionOwner(req, reply);
  if (owner == nullptr) return;
  nlohmann::json* vehicle = vehicleID != nullptr ? FindVehicle(*owner, *vehicleID) : nullptr;
  // Null from FindVehicle is a failure only when a vehicle was asked for; with no vehicleID it
  // means the owner's picture.
  if (vehicleID != nullptr && vehicle == nullptr) return reply.Fail(404, kNoVehicleText);
  const httplib::MultipartFormData* part = CCloudSim::Part(req, "avatar");
  // Accepts exactly one file part, named "avatar", with the file name "noname" and some content.
  if (part == nullptr || req.files.size() != 1 || part->filename != "noname" || part->content.empty()) {
    return reply.Fail(400, kBadRequestText);
  }
  const std::string id = NewAvatarID();
  // Each upload gets a new id, so the earlier picture stays readable under its old one.
  m_avatars[id] = part->content;
  if (vehicle != nullptr) {
    (*vehicle)["f"]["a"] = id;
  } else {
    owner->profile["a"] = id;
  }
  // The new id travels in the score's "d", which is how the client learns it.
  AnswerScore(*owner, reply, {{"上传头像", 5}}, id);
}

// Serves both avatar routes from one map, so owner and vehicle pictures share a single range of
// ids.
void CCloudSimAccounts::GetAvatar(const httplib::Request& req, CCloudSimReply& reply) {
  auto it = m_avatars.find(req.matches[1]);
  if (it == m_avatars.end()) return reply.Fail(404, "图片不存在");
  reply.Raw(200, "image/png", it->second);
}

void CCloudSimAccounts::AddVehicle(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  const std::string id = VehicleIDOf(body);
  // An empty id from VehicleIDOf fails here too, so every vehicle added this way has 32 upper-case
  // hex digits. The duplicate test below covers this owner's vehicles, not those of others.
  if (!CCloudSim::IsIdentifier(id)) return reply.Fail(400, kBadRequestText);
  if (FindVehicle(*owner, id) != nullptr) return reply.Fail(409, "车辆已存在");
  owner->vehicles.push_back(body);
  AnswerScore(*owner, reply, {{"添加车辆", 5}});
}

void CCloudSimAccounts::UpdateFundamental(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  const auto id = body.find("id");
  // The vehicle is named by the "id" in the body, not by the path, so the id itself cannot be
  // changed here. As "f" is then replaced whole, its picture id "a" is kept only if the body has
  // it.
  nlohmann::json* vehicle = id != body.end() && id->is_string() ? FindVehicle(*owner, *id) : nullptr;
  if (vehicle == nullptr) return reply.Fail(404, kNoVehicleText);
  (*vehicle)["f"] = body;
  AnswerScore(*owner, reply, {});
}

// Replaces the part under key whole, without merging. For "d" the score in the same answer already
// counts the new travel totals, because ScoreJSON runs after the change.
void CCloudSimAccounts::UpdateVehiclePart(const httplib::Request& req, CCloudSimReply& reply, const char* key) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  nlohmann::json* vehicle = FindVehicle(*owner, req.matches[1]);
  if (vehicle == nullptr) return reply.Fail(404, kNoVehicleText);
  (*vehicle)[key] = body;
  AnswerScore(*owner, reply, {});
}

void CCloudSimAccounts::DeleteVehicle(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  if (owner == nullptr) return;
  const std::string id = req.matches[1];
  auto it = std::find_if(owner->vehicles.begin(), owner->vehicles.end(),
                         [&id](const nlohmann::json& vehicle) { return VehicleIDOf(vehicle) == id; });
  // The empty test keeps an empty id from matching a vehicle that has none.
  if (id.empty() || it == owner->vehicles.end()) return reply.Fail(404, kNoVehicleText);
  owner->vehicles.erase(it);
  Touch(*owner);
  // Answers with the new sync time as a plain JSON string instead of a score.
  reply.JSON(ISOText(owner->syncSeconds));
}

// Checks the session, body and vehicle but stores nothing and leaves the sync time alone. The
// answer repeats "t" from the body when it is an integer and otherwise uses 1.
void CCloudSimAccounts::RequestBinding(const httplib::Request& req, CCloudSimReply& reply) {
  Owner* owner = SessionOwner(req, reply);
  nlohmann::json body;
  if (owner == nullptr || !ReadBody(req, reply, &body)) return;
  if (FindVehicle(*owner, req.matches[1]) == nullptr) return reply.Fail(404, kNoVehicleText);
  reply.JSON({{"t", body.contains("t") && body["t"].is_number_integer() ? body["t"] : nlohmann::json(1)}});
}
