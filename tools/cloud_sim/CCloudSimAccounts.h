// CCloudSimAccounts.h - the owners of the simulated cloud service and their
// vehicles: the resources auth (logon opens a session, logoff closes it),
// owner (sign-up, profile, sync, password, avatar) and vehicles (add,
// fundamental, maintenance, dynamic, device binding, deletion, avatar).
//
// Passwords are kept only as the digests the client sends. Every change
// answers the owner's score with "st", the time stamp of the owner's
// information, which moves forward by at least a second on each change.
// The failure texts are the service's: "用户名或密码错误" for an unknown
// name or a wrong digest, "原密码错误" for a wrong old password,
// "该登录名已存在" for a name that is taken.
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
class CCloudSimReply;
namespace httplib {
struct Request;
}

class CCloudSimAccounts {
 public:
  static constexpr const char* kWrongPasswordText = "用户名或密码错误";
  static constexpr const char* kWrongOldPasswordText = "原密码错误";
  static constexpr const char* kNameTakenText = "该登录名已存在";
  static constexpr const char* kNoVehicleText = "车辆不存在";
  static constexpr const char* kBadRequestText = "请求格式错误";

  // Adds the resources to the simulator (before its Start); the store lives
  // as long as the simulator's handlers.
  static std::shared_ptr<CCloudSimAccounts> Install(CCloudSim& sim);

  // An owner as a test wants it in place: the name and the digest (or "")
  // of the password, the profile as the service's JSON.
  void AddOwner(const std::string& name, const std::string& digest, const nlohmann::json& profile = {});
  bool HasOwner(const std::string& name) const;
  // The owner's stored digest, profile, vehicles (array of vehicle JSON) and
  // the seconds of its "st"; none for an unknown owner.
  std::optional<std::string> Digest(const std::string& name) const;
  nlohmann::json Profile(const std::string& name) const;
  nlohmann::json Vehicles(const std::string& name) const;
  int64_t SyncSeconds(const std::string& name) const;
  // The bytes of a stored avatar; none when there is no such id.
  std::optional<std::string> Avatar(const std::string& id) const;

  // "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'" of whole seconds since 1970.
  static std::string ISOText(int64_t seconds);

 private:
  struct Owner {
    std::string digest;
    nlohmann::json profile = nlohmann::json::object();
    std::vector<nlohmann::json> vehicles;  // OBDVehicleModel JSON, "f"."id" names each
    int64_t points = 0;
    int level = 1;
    int64_t syncSeconds = 0;
  };
  struct Bonus {
    std::string title;
    int points = 0;
  };

  explicit CCloudSimAccounts(CCloudSim& sim) : m_sim(sim) {}

  // The answers of the resources; each runs under m_mutex.
  void Logon(const httplib::Request& req, CCloudSimReply& reply);
  void Logoff(const httplib::Request& req, CCloudSimReply& reply);
  void Signup(const httplib::Request& req, CCloudSimReply& reply);
  void UpdateProfile(const httplib::Request& req, CCloudSimReply& reply);
  void Sync(const httplib::Request& req, CCloudSimReply& reply);
  void ChangePassword(const httplib::Request& req, CCloudSimReply& reply);
  void UploadAvatar(const httplib::Request& req, CCloudSimReply& reply, const std::string* vehicleID);
  void GetAvatar(const httplib::Request& req, CCloudSimReply& reply);
  void AddVehicle(const httplib::Request& req, CCloudSimReply& reply);
  void UpdateFundamental(const httplib::Request& req, CCloudSimReply& reply);
  void UpdateVehiclePart(const httplib::Request& req, CCloudSimReply& reply, const char* key);
  void DeleteVehicle(const httplib::Request& req, CCloudSimReply& reply);
  void RequestBinding(const httplib::Request& req, CCloudSimReply& reply);

  // The session's owner, or none with the failure answered.
  Owner* SessionOwner(const httplib::Request& req, CCloudSimReply& reply);
  static bool ReadBody(const httplib::Request& req, CCloudSimReply& reply, nlohmann::json* body);
  static bool IsDigestOrEmpty(const nlohmann::json& value);
  nlohmann::json* FindVehicle(Owner& owner, const std::string& id);
  // Stamps the change and answers the owner's score.
  void AnswerScore(Owner& owner, CCloudSimReply& reply, const std::vector<Bonus>& bonuses,
                   const std::optional<std::string>& text = std::nullopt);
  nlohmann::json ScoreJSON(const Owner& owner, const std::vector<Bonus>* bonuses, bool promoted) const;
  void Touch(Owner& owner);
  std::string NewAvatarID();

  CCloudSim& m_sim;
  mutable std::mutex m_mutex;
  std::map<std::string, Owner> m_owners;
  std::map<std::string, std::string> m_avatars;  // id -> bytes
  uint64_t m_avatarCount = 0;
};
