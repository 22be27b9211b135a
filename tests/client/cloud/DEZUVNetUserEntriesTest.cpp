// The user sub-table's entries 6-21 against the loopback service: each
// completes once with its values and its two log lines; the failure codes
// of a wrong password, a taken name and a refused connection; what goes on
// the wire; uploads of a picture that is not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "client/cloud/ARStringHelper.h"
#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetPicture.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetOpaqueResults.h"
#include "client/cloud/DEZUVNetUserEntries.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/OBDAPIClient.h"
#include "platform/image/CImageCodec.h"
#include "tests/client/cloud/DEZUVNetRecorder.h"
#include "tests/platform/image/ImageTestKit.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tests/WaitKit.h"

namespace fs = std::filesystem;

namespace {
// Guards g_log: log lines arrive from the client's queue as well as from the test's own thread, so
// each access to the vector is made under this lock.
std::mutex g_logMutex;
std::vector<std::string> g_log;
int32_t CaptureLog(const char* text) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_log.emplace_back(text);
  return 0;
}

const char kVehicleA[] = "0123456789ABCDEF0123456789ABCDEF";
const char kVehicleB[] = "FEDCBA9876543210FEDCBA9876543210";

// Fills the whole field with zeros before copying, so a shorter text leaves nothing of a longer
// one behind: "Tess" over "Tessa" would otherwise still read "Tessa". At most N - 1 units are
// copied, which keeps the last one as terminator. The zeroed tail also matters to the tests that
// compare whole records with memcmp.
template <size_t N>
void Put(char16_t (&field)[N], const std::u16string& text) {
  std::fill(field, field + N, 0);
  std::copy(text.begin(), text.begin() + std::min(text.size(), N - 1), field);
}

tagOLCBNUserAccount_t Account(const std::u16string& name, const std::u16string& password) {
  tagOLCBNUserAccount_t account = {};
  Put(account.account, name);
  Put(account.password, password);
  return account;
}

// Builds the same record for the same id on every call, so a test can make a second copy and
// compare it bytewise with what came back. The values have to survive the trip through JSON
// exactly: intervalTime is 6 * 2592000, a whole number of the units that are stored as "mt", and
// 1.6f must return with the same bits.
tagOLCBNVehicleInfo_t Vehicle(const char* id) {
  tagOLCBNVehicleInfo_t v = {};
  v.base.vehicleId = DEZUVNetStringToUuid(id);
  v.base.vehicleType = 7;
  v.base.displacement = 1.6f;
  Put(v.base.plateNumber, u"京A12345");
  v.maintain.intervalDistance = 5000;
  v.maintain.intervalTime = 15552000;
  v.dyna = {3600, 120, 45000, 11650000, 3925000};
  v.device.kind = 1;
  Put(v.device.payload.bt.address, u"00:1A:7D:DA:71:13");
  Put(v.device.payload.bt.name, u"OBDII");
  return v;
}

// What a score completion handed over, copied inside it.
struct Score {
  // Tells a null score from a zeroed one; the two are different outcomes for the entries.
  bool given = false;
  tagOLUserEncourageStatusInfo_t info = {};
  std::vector<std::u16string> titles;
  // Starts at -1 so that a reported 0 can be told from a completion that did not run.
  int sync = -1;
  // Copies the titles out and then drops the records pointer, so nothing here points into the
  // completion's array afterwards. Titles are appended, not replaced, so each call under test
  // needs a fresh Score.
  void Take(const tagOLUserEncourageStatusInfo_t* s, int syncTime) {
    given = s != nullptr;
    if (s != nullptr) {
      info = *s;
      info.records = nullptr;
      for (int i = 0; i < s->recordCount; ++i) titles.emplace_back(s->records[i].title);
    }
    sync = syncTime;
  }
  // True for a score that was handed over with every byte zero. A null score does not count. The
  // comparison works on info after Take has cleared its records pointer, which is why the titles
  // are checked separately.
  bool IsZero() const {
    const tagOLUserEncourageStatusInfo_t zero = {};
    return given && memcmp(&info, &zero, sizeof(zero)) == 0 && titles.empty();
  }
};

// Gives each test its own simulated service, temporary folder and empty log. The helpers turn the
// asynchronous entries into calls that block until completion and return the code, so a test reads
// as a sequence of steps. Tests that need canned answers stop sim and point the client at a second
// simulator.
class NetUser : public ::testing::Test {
 protected:
  void SetUp() override {
    // The account resources are installed before the service starts. The returned object lets a
    // test look at the service's own state and compare it with what the client reported.
    accounts = CCloudSimAccounts::Install(sim);
    // A failed ASSERT here makes gtest skip the test body, while TearDown still runs.
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    OBDAPIClient::SetBaseURLString(sim.BaseURL());
    // The shared client is process-wide and may be left from an earlier test, so it is released
    // once the address has changed; the calls that follow then go to this simulator.
    OBDAPIClient::ReleaseSharedClient();
    // Without this, a picture cached by an earlier test could stand in for one that should come
    // from the service.
    DEZUVNetClearPictureCache();
    DEZUVNetStart();
    // The process id keeps test runs going on at the same time out of each other's folder;
    // remove_all then clears what a run with the same id may have left.
    dir = fs::temp_directory_path() / ("kv_net_user_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      std::lock_guard<std::mutex> lock(g_logMutex);
      g_log.clear();
    }
    SysSetLogHook(CaptureLog);
    // The picture is kept twice: as bytes to compare with what the service stored or returned, and
    // as a file because the upload entries take a path.
    ASSERT_TRUE(CImageCodec::EncodePNG(imagetest::Pattern(8, 6), &png));
    pngFile = (dir / "pic.png").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // an upload can open the file.
    std::ofstream(pngFile, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  // The client goes first, while its service still exists, and the log hook is removed after both.
  // Tests that already stopped sim reach Stop a second time here.
  void TearDown() override {
    OBDAPIClient::ReleaseSharedClient();
    sim.Stop();
    DEZUVNetClearPictureCache();
    SysSetLogHook(nullptr);
    fs::remove_all(dir);
  }

  // The lines of one entry ("OBDService::<name>..."), once the client's
  // queue has run the outcome line.
  static std::vector<std::string> Lines(const std::string& name) {
    // The outcome line is written on the queue and may come after the completion, so reading the
    // log without this wait could miss it.
    OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    // The trailing space makes the match cover the whole entry name and not just a prefix of it.
    const std::string head = "OBDService::" + name + " ";
    for (const std::string& line : g_log) {
      // Cuts one character less than the head, so the separating space stays: "OBDService::Logon
      // Begin" gives " Begin". The expected texts in the tests begin with that space for this
      // reason.
      if (line.rfind(head, 0) == 0) out.push_back(line.substr(head.size() - 1));
    }
    return out;
  }
  static void ClearLog() {
    // Waits before clearing; a late outcome line of the previous call would otherwise land in the
    // emptied log and be taken for the next call's. Lines does not remove what it returns, so a
    // test that calls the same entry twice has to clear in between.
    OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
  }
  // Waits for the completion and the queue; the entry must have completed once.
  template <class R>
  static void Finish(R& rec) {
    // ASSERT leaves just this helper, not the calling test, which goes on to read the recorder's
    // code.
    ASSERT_TRUE(rec.Wait());
    OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
    // Counted after the queue is idle, so a second completion queued behind the first would be
    // seen. The thread check means Finish does not suit entries that complete on the caller's
    // thread before they return.
    EXPECT_EQ(rec.Calls(), 1);
    EXPECT_EQ(rec.Thread(), "ARHttpClient");
  }

  // Registers with a fixed profile and returns the completion's code. The score must not be null;
  // devices may be. An empty vehicle list is sent as count 0 with a null array.
  int Register(const tagOLCBNUserAccount_t& account, std::vector<tagOLCBNVehicleInfo_t> vehicles, Score* score,
               std::vector<tagOLCBNVehicleDeviceInfo_t>* devices) {
    tagOLCBNUserInfo_t info = {};
    Put(info.nickname, u"Tessa");
    info.gender = 2;
    info.birthday = 19900301;
    DEZUVNetRecorder<OLCBNNetRegisterDone_t> rec;
    rec.OnDone([&](int, int count, const tagOLCBNVehicleDeviceInfo_t* d, const tagOLUserEncourageStatusInfo_t* s,
                   int sync) {
      // The array is copied inside the completion. When none is handed over, devices keeps its old
      // content, so a caller that reuses the vector must clear it first or the size check below
      // fails.
      if (devices != nullptr && d != nullptr) devices->assign(d, d + count);
      if (devices != nullptr) {
        EXPECT_EQ(static_cast<int>(devices->size()), count);
      }
      score->Take(s, sync);
    });
    DEZUVNetRegister(rec.Context(), &account, &info, static_cast<int>(vehicles.size()),
                     vehicles.empty() ? nullptr : vehicles.data(), rec.Done());
    Finish(rec);
    return rec.Code();
  }
  // Logs on and returns the completion's code; each output is optional. On failure the completion
  // has to hand over nothing at all, unlike a failed registration, which gives a zeroed score, and
  // the outputs stay as the caller set them.
  int Logon(const tagOLCBNUserAccount_t& account, tagOLCBNUserInfo_t* info = nullptr,
            std::vector<tagOLCBNVehicleInfo_t>* vehicles = nullptr, Score* score = nullptr) {
    DEZUVNetRecorder<OLCBNNetLogonDone_t> rec;
    rec.OnDone([&](int code, const tagOLCBNUserInfo_t* u, int count, const tagOLCBNVehicleInfo_t* v,
                   const tagOLUserEncourageStatusInfo_t* s, int sync) {
      if (code != 0) {
        EXPECT_TRUE(u == nullptr && count == 0 && v == nullptr && s == nullptr && sync == 0);
        return;
      }
      if (info != nullptr) *info = *u;
      // With no array the vector is left untouched rather than emptied; a later test relies on
      // this to see that nothing was handed over.
      if (vehicles != nullptr && v != nullptr) vehicles->assign(v, v + count);
      if (score != nullptr) score->Take(s, sync);
    });
    DEZUVNetLogon(rec.Context(), &account, rec.Done());
    Finish(rec);
    return rec.Code();
  }
  // The texts are passed on as they are, so a test can give null for a password that is not there.
  // It needs a session from Logon.
  int UpdatePW(const char16_t* oldPW, const char16_t* newPW) {
    DEZUVNetRecorder<OLCBNNetUpdatePWDone_t> rec;
    DEZUVNetUpdatePW(rec.Context(), oldPW, newPW, rec.Done());
    Finish(rec);
    return rec.Code();
  }
  // The requests the service has seen with exactly this method and path, in the order it holds
  // them. Paths are written without a leading slash.
  std::vector<CCloudSimRecord> Received(const std::string& method, const std::string& path) {
    std::vector<CCloudSimRecord> out;
    for (const CCloudSimRecord& r : sim.Received()) {
      if (r.method == method && r.path == path) out.push_back(r);
    }
    return out;
  }
  // A file that cannot be opened gives an empty vector, so a missing picture shows up as a failed
  // comparison and not as an exception.
  static std::vector<uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  CCloudSim sim;
  std::shared_ptr<CCloudSimAccounts> accounts;
  fs::path dir;
  std::vector<uint8_t> png;
  std::string pngFile;
};
}  // namespace

// One session from registration to logoff. The steps build on each other: the password changed
// midway is the one in force at the end, and the avatar, sync and password calls need the cookie
// from the logon. The log is cleared where an entry is called more than once.
TEST_F(NetUser, AccountEntries) {
  const tagOLCBNUserAccount_t account = Account(u"Tessa", u"pw-1");
  Score score;
  std::vector<tagOLCBNVehicleDeviceInfo_t> devices;
  ASSERT_EQ(Register(account, {Vehicle(kVehicleA)}, &score, &devices), 0);
  ASSERT_EQ(devices.size(), 1u);
  const tagOLCBNVehicleInfo_t first = Vehicle(kVehicleA);
  EXPECT_EQ(memcmp(&devices[0], &first.device, sizeof(devices[0])), 0);
  ASSERT_EQ(score.titles.size(), 1u);
  EXPECT_EQ(score.titles[0], u"注册");
  EXPECT_EQ(score.sync, accounts->SyncSeconds("Tessa"));
  EXPECT_EQ(Lines("Register"),
            (std::vector<std::string>{" Begin", " Suc synctime=" + std::to_string(score.sync)}));
  ClearLog();

  // The same name again: -25 with no devices and a zeroed score.
  Score taken;
  // The first registration left one device here, which would disagree with the count of the failed
  // call.
  devices.clear();
  EXPECT_EQ(Register(account, {Vehicle(kVehicleA)}, &taken, &devices), -25);
  EXPECT_TRUE(taken.IsZero());
  EXPECT_EQ(taken.sync, 0);
  EXPECT_TRUE(devices.empty());
  EXPECT_EQ(Lines("Register"), (std::vector<std::string>{" Begin", " Fail"}));

  // A wrong password and an unknown name give the same code, so a caller cannot tell them apart.
  EXPECT_EQ(Logon(Account(u"Tessa", u"pw-2")), -24);
  EXPECT_EQ(Logon(Account(u"Nobody", u"pw-1")), -24);
  ClearLog();

  tagOLCBNUserInfo_t info = {};
  std::vector<tagOLCBNVehicleInfo_t> vehicles;
  Score logonScore;
  ASSERT_EQ(Logon(account, &info, &vehicles, &logonScore), 0);
  EXPECT_EQ(std::u16string(info.nickname), u"Tessa");
  EXPECT_EQ(info.gender, 2);
  EXPECT_EQ(info.birthday, 19900301);
  ASSERT_EQ(vehicles.size(), 1u);
  const tagOLCBNVehicleInfo_t sent = Vehicle(kVehicleA);
  EXPECT_EQ(memcmp(&vehicles[0], &sent, sizeof(sent)), 0);  // the whole record comes back as it went
  EXPECT_EQ(logonScore.sync, accounts->SyncSeconds("Tessa"));
  EXPECT_EQ(Lines("Logon"), (std::vector<std::string>{
                                " Begin", " Suc vehicleCnt=1,syncTime=" + std::to_string(logonScore.sync)}));

  EXPECT_EQ(UpdatePW(u"pw-1", u"pw-3"), 0);
  EXPECT_EQ(Lines("UpdatePW"), (std::vector<std::string>{" Begin", " Suc"}));
  // The service keeps the digest, so the client must have sent the MD5 text of the new password.
  EXPECT_EQ(*accounts->Digest("Tessa"), ARStringHelper::StringByMD5String("pw-3"));
  EXPECT_EQ(UpdatePW(u"wrong", u"pw-4"), -24);  // the service's "原密码错误"

  tagOLCBNUserInfo_t changed = info;
  Put(changed.nickname, u"Tess");
  // Gender 3 is stored as 0 below, whereas the 2 from the registration came back unchanged.
  changed.gender = 3;
  DEZUVNetRecorder<DEZUVNetScoreDone_t> secondary;
  Score secondaryScore;
  secondary.OnDone([&](int, const tagOLUserEncourageStatusInfo_t* s, int sync) { secondaryScore.Take(s, sync); });
  DEZUVNetUpdateUserSecdaryInfo(secondary.Context(), &changed, secondary.Done());
  Finish(secondary);
  EXPECT_EQ(secondary.Code(), 0);
  EXPECT_EQ(accounts->Profile("Tessa")["n"], "Tess");
  EXPECT_EQ(accounts->Profile("Tessa")["g"], 0);
  EXPECT_EQ(Lines("UpdateUserSecdaryInfo"),
            (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(secondaryScore.sync)}));
  // Strictly greater in whole seconds although the calls are moments apart: the account's sync
  // time has to move with the change itself.
  EXPECT_GT(secondaryScore.sync, logonScore.sync);

  // The avatar: uploaded from its file, fetched again into a new folder.
  DEZUVNetRecorder<OLCBNNetUpdateUserPortraitDone_t> upload;
  std::u16string picName;
  upload.OnDone([&](int, const char16_t* name, const tagOLUserEncourageStatusInfo_t*, int) {
    if (name != nullptr) picName = name;
  });
  DEZUVNetUpdateUserPortrait(upload.Context(), pngFile.c_str(), upload.Done());
  Finish(upload);
  ASSERT_EQ(upload.Code(), 0);
  ASSERT_FALSE(picName.empty());
  EXPECT_EQ(Lines("UpdateUserPortrait"),
            (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(accounts->SyncSeconds("Tessa"))}));
  // The completion gives the name as UTF-16, while the service's store is keyed by the narrow
  // text.
  const std::string picText = DEZUVNetTextFromUTF16(picName.c_str(), 64);
  EXPECT_EQ(accounts->Avatar(picText), std::string(png.begin(), png.end()));
  // (The service takes only one part "avatar" named "noname".)
  EXPECT_EQ(Received("PUT", "owner/avatar").at(0).Header("Content-Type").rfind("multipart/form-data", 0), 0u);

  // Neither "new" nor "folder" exists yet, so the entry has to create both before it can write the
  // file.
  const fs::path saved = dir / "new" / "folder" / "me.png";
  DEZUVNetRecorder<OLCBNNetGetUserPortraitDone_t> fetch;
  DEZUVNetGetUserPortrait(fetch.Context(), picName.c_str(), saved.string().c_str(), fetch.Done());
  Finish(fetch);
  EXPECT_EQ(fetch.Code(), 0);
  CImage image;
  // Here it is enough that the saved file decodes as an image; the vehicle test compares the
  // bytes.
  EXPECT_EQ(CImageCodec::Decode(Read(saved), CImageLimits(), &image), kImageOK);
  EXPECT_EQ(Lines("GetUserPortrait"), (std::vector<std::string>{" Begin", " Suc"}));

  std::vector<tagOLCBNVehicleInfo_t> both = {Vehicle(kVehicleA), Vehicle(kVehicleB)};
  // The second vehicle has no device bound: kind 0 with a cleared payload, which the service
  // should hold as an empty object.
  both[1].device.kind = 0;
  memset(&both[1].device.payload, 0, sizeof(both[1].device.payload));
  DEZUVNetRecorder<OLCBNNetSyncUserDone_t> sync;
  std::vector<tagOLCBNVehicleDeviceInfo_t> syncDevices;
  int syncTime = 0;
  sync.OnDone([&](int, const tagOLCBNVehicleDeviceInfo_t* d, const tagOLUserEncourageStatusInfo_t*, int t) {
    // This completion carries no count; the array has one entry for each vehicle sent, which is
    // two here.
    if (d != nullptr) syncDevices.assign(d, d + 2);
    syncTime = t;
  });
  DEZUVNetSyncUser(sync.Context(), &changed, 2, both.data(), sync.Done());
  Finish(sync);
  EXPECT_EQ(sync.Code(), 0);
  ASSERT_EQ(syncDevices.size(), 2u);
  EXPECT_EQ(syncDevices[0].kind, 1);
  EXPECT_EQ(syncDevices[1].kind, 0);
  // Vehicle A was there since the registration, so a total of 2 shows that the sync did not add it
  // a second time.
  EXPECT_EQ(accounts->Vehicles("Tessa").size(), 2u);
  EXPECT_EQ(accounts->Vehicles("Tessa")[1]["b"], nlohmann::json::object());
  EXPECT_EQ(Lines("SyncUser"), (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(syncTime)}));

  DEZUVNetRecorder<OLCBNNetLogoffDone_t> logoff;
  DEZUVNetLogoff(logoff.Context(), logoff.Done());
  Finish(logoff);
  EXPECT_EQ(logoff.Code(), 0);
  EXPECT_EQ(Lines("Logoff"), (std::vector<std::string>{" Begin", " Suc"}));
  // The old password given is the right one, so the failure can come just from the ended session:
  // -1, not the -24 of a wrong password.
  EXPECT_EQ(UpdatePW(u"pw-3", u"pw-5"), -1);  // no session any more

  // The cookie the logon's answer set went with the later calls; passwords
  // went as digests, and no plain password reached the service.
  const std::vector<CCloudSimRecord> all = sim.Received();
  std::string cookie;
  for (const CCloudSimRecord& r : all) {
    if (r.path == "owner/password" || (r.method == "DELETE" && r.path == "auth")) {
      // The first request that needs a session sets the expected cookie and the later ones must
      // match it. Had none been sent, the text would stay empty and the "sid=" check after the
      // loop would fail.
      if (cookie.empty()) cookie = r.Header("Cookie");
      EXPECT_EQ(r.Header("Cookie"), cookie) << r.path;
    }
    for (const char* plain : {"pw-1", "pw-2", "pw-3", "pw-4", "pw-5"}) {
      EXPECT_EQ(r.body.find(plain), std::string::npos) << r.path;
    }
    if (r.path == "auth" && r.method == "PUT") {
      // This holds because each password used in this test has text; an empty one is not sent as a
      // digest, as the next test shows.
      EXPECT_TRUE(CCloudSim::IsDigest(nlohmann::json::parse(r.body)["p"])) << r.body;
    }
    if (r.path == "owner/password") {
      const nlohmann::json body = nlohmann::json::parse(r.body);
      EXPECT_TRUE(CCloudSim::IsDigest(body["o"]) && CCloudSim::IsDigest(body["n"])) << r.body;
    }
  }
  EXPECT_EQ(cookie.rfind("sid=", 0), 0u);
  EXPECT_EQ(Received("DELETE", "auth").size(), 1u);
}

TEST_F(NetUser, PasswordsEmptyAndMissing) {
  // Put straight into the service's store, so the test starts at the logon without a registration.
  accounts->AddOwner("Empty", "");
  ASSERT_EQ(Logon(Account(u"Empty", u"")), 0);
  const nlohmann::json logon = nlohmann::json::parse(Received("PUT", "auth").at(0).body);
  EXPECT_EQ(logon, nlohmann::json({{"n", "Empty"}, {"p", ""}}));
  EXPECT_EQ(UpdatePW(u"", nullptr), -1);  // refused by the service: no new password
  const nlohmann::json change = nlohmann::json::parse(Received("PUT", "owner/password").at(0).body);
  // A null password leaves its key out of the body altogether, so "n" must not appear, not even
  // with a null value.
  EXPECT_EQ(change, nlohmann::json({{"o", ""}}));
}

// Follows one vehicle from adding to deletion. Each update names the vehicle added first, and the
// checks read the service's first vehicle by index, so the account must start with none and the
// deletion must come last.
TEST_F(NetUser, VehicleEntries) {
  const tagOLCBNUserAccount_t account = Account(u"Bo", u"pw");
  Score score;
  ASSERT_EQ(Register(account, {}, &score, nullptr), 0);
  ASSERT_EQ(Logon(account), 0);
  ClearLog();

  tagOLCBNVehicleInfo_t vehicle = Vehicle(kVehicleA);
  DEZUVNetRecorder<DEZUVNetDeviceScoreDone_t> add;
  tagOLCBNVehicleDeviceInfo_t addedDevice = {};
  Score addScore;
  add.OnDone([&](int, const tagOLCBNVehicleDeviceInfo_t* d, const tagOLUserEncourageStatusInfo_t* s, int sync) {
    if (d != nullptr) addedDevice = *d;
    addScore.Take(s, sync);
  });
  DEZUVNetAddVehicle(add.Context(), &vehicle, add.Done());
  Finish(add);
  EXPECT_EQ(add.Code(), 0);
  EXPECT_EQ(memcmp(&addedDevice, &vehicle.device, sizeof(addedDevice)), 0);
  // The one title is for adding the vehicle; the award for registering is not reported again.
  EXPECT_EQ(addScore.titles, std::vector<std::u16string>{u"添加车辆"});
  EXPECT_EQ(Lines("AddVehicle"), (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(addScore.sync)}));

  // Fundamental data: named by the body's id.
  vehicle.base.fuelGrade = 95;
  Put(vehicle.base.plateNumber, u"沪B00001");
  DEZUVNetRecorder<DEZUVNetScoreDone_t> base;
  int baseSync = 0;
  base.OnDone([&](int, const tagOLUserEncourageStatusInfo_t*, int sync) { baseSync = sync; });
  DEZUVNetUpdateVehicleBaseInfo(base.Context(), &vehicle.base, base.Done());
  Finish(base);
  EXPECT_EQ(base.Code(), 0);
  EXPECT_EQ(baseSync, accounts->SyncSeconds("Bo"));
  EXPECT_EQ(Lines("UpdateVehicleBaseInfo"),
            (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(baseSync)}));
  EXPECT_EQ(accounts->Vehicles("Bo")[0]["f"]["fn"], 95);
  // The path holds no vehicle id, which leaves the body to name the vehicle.
  EXPECT_EQ(Received("PUT", "vehicles/fundamental").size(), 1u);

  DEZUVNetRecorder<DEZUVNetScoreDone_t> maintain;
  // Three units of 2592000 seconds (30 days each): 7776000 goes out as "mt" 3.
  vehicle.maintain.intervalTime = 2592000 * 3;
  DEZUVNetUpdateVehicleMaintainInfo(maintain.Context(), &vehicle.base.vehicleId, &vehicle.maintain, maintain.Done());
  Finish(maintain);
  EXPECT_EQ(maintain.Code(), 0);
  EXPECT_EQ(Lines("UpdateVehicleMaintainInfo"),
            (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(accounts->SyncSeconds("Bo"))}));
  EXPECT_EQ(accounts->Vehicles("Bo")[0]["m"]["mt"], 3);

  DEZUVNetRecorder<OLCBNNetUpdateVehicleDynaInfoDone_t> dyna;
  vehicle.dyna.odometer = 46000;
  DEZUVNetUpdateVehicleDynaInfo(dyna.Context(), &vehicle.base.vehicleId, &vehicle.dyna, dyna.Done());
  Finish(dyna);
  EXPECT_EQ(dyna.Code(), 0);
  EXPECT_EQ(Lines("UpdateVehicleDynaInfo"),
            (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(accounts->SyncSeconds("Bo"))}));
  EXPECT_EQ(accounts->Vehicles("Bo")[0]["d"]["m"], 46000);

  // The binding reported is the one sent: kind 2 goes as {} and comes back zero.
  DEZUVNetRecorder<DEZUVNetDeviceScoreDone_t> bind;
  tagOLCBNVehicleDeviceInfo_t bound;
  // Filled with a non-zero pattern so that the comparison with zero passes just when the
  // completion really handed over a zeroed device; a null pointer would leave 0x5A in place.
  memset(&bound, 0x5A, sizeof(bound));
  bind.OnDone([&](int, const tagOLCBNVehicleDeviceInfo_t* d, const tagOLUserEncourageStatusInfo_t*, int) {
    if (d != nullptr) bound = *d;
  });
  // The Bluetooth address and name of kind 1 are still in the payload, so the zeroed answer also
  // shows that they are not passed through for kind 2.
  tagOLCBNVehicleDeviceInfo_t kind2 = vehicle.device;
  kind2.kind = 2;
  DEZUVNetUpdateVehicleDeviceInfo(bind.Context(), &vehicle.base.vehicleId, &kind2, bind.Done());
  Finish(bind);
  EXPECT_EQ(bind.Code(), 0);
  const tagOLCBNVehicleDeviceInfo_t zero = {};
  EXPECT_EQ(memcmp(&bound, &zero, sizeof(zero)), 0);
  EXPECT_EQ(accounts->Vehicles("Bo")[0]["b"], nlohmann::json::object());
  const std::vector<std::string> bindLines = Lines("UpdateVehicleDeviceInfo");
  // ASSERT, because the next line indexes the second entry.
  ASSERT_EQ(bindLines.size(), 2u);
  // This entry logs "suc" in lower case, unlike the others; the comparison is case-sensitive.
  EXPECT_EQ(bindLines[1].rfind(" suc syncTime=", 0), 0u);

  // The vehicle's avatar, then fetched as the bytes that went up.
  DEZUVNetRecorder<DEZUVNetPortraitUploadDone_t> upload;
  std::u16string picName;
  upload.OnDone([&](int, const char16_t* name, const tagOLUserEncourageStatusInfo_t*, int) {
    if (name != nullptr) picName = name;
  });
  DEZUVNetUpdateVehiclePortrait(upload.Context(), &vehicle.base.vehicleId, pngFile.c_str(), upload.Done());
  Finish(upload);
  ASSERT_EQ(upload.Code(), 0);
  // The name given to the completion is also the one stored in the vehicle's fundamental data.
  EXPECT_EQ(accounts->Vehicles("Bo")[0]["f"]["a"], DEZUVNetTextFromUTF16(picName.c_str(), 64));
  EXPECT_EQ(Lines("UpdateVehiclePortrait"),
            (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(accounts->SyncSeconds("Bo"))}));
  DEZUVNetRecorder<DEZUVNetPortraitDone_t> fetch;
  const fs::path saved = dir / "cars" / "a.png";
  DEZUVNetGetVehiclePortrait(fetch.Context(), picName.c_str(), saved.string().c_str(), fetch.Done());
  Finish(fetch);
  EXPECT_EQ(fetch.Code(), 0);
  EXPECT_EQ(Read(saved), png);
  EXPECT_EQ(Lines("GetVehiclePortrait"), (std::vector<std::string>{" Begin", " Suc"}));

  // A picture that cannot be written: -1 and the write-failure line.
  DEZUVNetRecorder<DEZUVNetPortraitDone_t> unwritable;
  // Drops the lines of the successful fetch above, which went through the same entry.
  ClearLog();
  // 600 characters in one path component is beyond the 255 that common file systems allow, so the
  // file cannot be created although the picture itself was obtained. That is why the log line
  // still begins with "Suc".
  DEZUVNetGetVehiclePortrait(unwritable.Context(), picName.c_str(), std::string(600, 'x').c_str(),
                             unwritable.Done());
  Finish(unwritable);
  EXPECT_EQ(unwritable.Code(), -1);
  EXPECT_EQ(Lines("GetVehiclePortrait"), (std::vector<std::string>{" Begin", " Suc write file fail"}));

  DEZUVNetRecorder<DEZUVNetSyncTimeDone_t> del;
  int delSync = 0;
  del.OnDone([&](int, int sync) { delSync = sync; });
  DEZUVNetDelVehicle(del.Context(), &vehicle.base.vehicleId, del.Done());
  Finish(del);
  EXPECT_EQ(del.Code(), 0);
  EXPECT_EQ(delSync, accounts->SyncSeconds("Bo"));
  EXPECT_TRUE(accounts->Vehicles("Bo").empty());
  EXPECT_EQ(Lines("DelVehicle"), (std::vector<std::string>{" Begin", " Suc syncTime=" + std::to_string(delSync)}));

  // Deleting it again: the service's failure, code -1 and a 0 sync time.
  DEZUVNetRecorder<DEZUVNetSyncTimeDone_t> again;
  DEZUVNetDelVehicle(again.Context(), &vehicle.base.vehicleId, again.Done());
  Finish(again);
  EXPECT_EQ(again.Code(), -1);
}

// The upload entries read the file before they build a request. If that fails they complete at
// once on the caller's thread, so this test reads the recorder directly and does not use Finish.
TEST_F(NetUser, PicturesThatAreNotThereAreNeverSent) {
  Score score;
  ASSERT_EQ(Register(Account(u"C", u"pw"), {}, &score, nullptr), 0);
  ASSERT_EQ(Logon(Account(u"C", u"pw")), 0);
  // Taken after registration and logon, so the final comparison counts just what the uploads would
  // have added.
  const size_t before = sim.Received().size();
  // The account has no such vehicle; it makes no difference, since the request never gets as far
  // as the service.
  const _taguuid_t id = DEZUVNetStringToUuid(kVehicleA);
  const std::string empty = (dir / "empty.png").string();
  std::ofstream(empty).close();
  // Four ways to fail: no such file, a file of zero bytes, a folder in place of a file, and a name
  // too long to open.
  for (const std::string& file : {(dir / "missing.png").string(), empty, dir.string(), std::string(600, 'p')}) {
    ClearLog();
    DEZUVNetRecorder<OLCBNNetUpdateUserPortraitDone_t> user;
    DEZUVNetUpdateUserPortrait(user.Context(), file.c_str(), user.Done());
    EXPECT_EQ(user.Calls(), 1);  // at once, before the entry returned
    EXPECT_EQ(user.Code(), -1);
    EXPECT_EQ(Lines("UpdateUserPortrait"),
              (std::vector<std::string>{" Begin", " Fail error=the picture file cannot be read"}));
    DEZUVNetRecorder<DEZUVNetPortraitUploadDone_t> car;
    DEZUVNetUpdateVehiclePortrait(car.Context(), &id, file.c_str(), car.Done());
    EXPECT_EQ(car.Calls(), 1);
    EXPECT_EQ(car.Code(), -1);
    // The vehicle entry logs a bare " Fail", while the user entry adds the reason.
    EXPECT_EQ(Lines("UpdateVehiclePortrait"), (std::vector<std::string>{" Begin", " Fail"}));
  }
  EXPECT_EQ(sim.Received().size(), before);
}

TEST_F(NetUser, LogonAnswersWithoutScoreOrVehicles) {
  // Replaces the account service with one that gives canned logon answers: one without a score,
  // one with a score and an empty vehicle list, and one with an empty award list and a sync date.
  sim.Stop();
  CCloudSim other;
  std::vector<nlohmann::json> answers = {
      nlohmann::json::parse(R"({"i":{"n":"a"}})"),
      nlohmann::json::parse(R"({"s":{"l":2,"p":30}, "v":[]})"),
      nlohmann::json::parse(R"({"s":{"l":2,"b":[],"st":"2014-05-01T08:00:00.000Z"}})"),
  };
  size_t next = 0;
  other.AddResource("PUT", "auth", [&](const httplib::Request&, CCloudSimReply& reply) {
    // The answers are served in turn, one for each logon; the modulo keeps an extra request inside
    // the vector.
    reply.JSON(answers[next++ % answers.size()]);
  });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  // Without "st" the sync time is 0; 2014-05-01T08:00:00Z is 1398931200 seconds after the Unix
  // epoch.
  const int expectedSync[] = {0, 0, 1398931200};
  const int expectedLevel[] = {0, 2, 2};
  for (size_t i = 0; i < answers.size(); ++i) {
    Score score;
    // Starts with three entries so that a vector left alone can be told from one assigned an empty
    // list.
    std::vector<tagOLCBNVehicleInfo_t> vehicles(3);
    ASSERT_EQ(Logon(Account(u"a", u"b"), nullptr, &vehicles, &score), 0);
    EXPECT_EQ(vehicles.size(), 3u);  // count 0 and no array: nothing assigned
    // A successful logon hands over a score even when the answer has none; its level is then 0.
    EXPECT_TRUE(score.given);
    EXPECT_EQ(score.sync, expectedSync[i]) << i;
    EXPECT_EQ(score.info.level, expectedLevel[i]) << i;
    EXPECT_EQ(score.info.recordCount, 0) << i;
  }
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}

TEST_F(NetUser, DeletionSyncTimeIsTheAnswersDate) {
  sim.Stop();
  CCloudSim other;
  int n = 0;
  other.AddResource("DELETE", "vehicles/(\\w+)", [&n](const httplib::Request&, CCloudSimReply& reply) {
    // The counter picks the answer: the first deletion gets the date and reports 1398931200, the
    // second gets the other text and still completes with code 0 but a sync time of 0.
    reply.JSON(n++ == 0 ? "2014-05-01T08:00:00.000Z" : "");
  });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  const _taguuid_t id = DEZUVNetStringToUuid(kVehicleA);
  for (int expected : {1398931200, 0}) {
    DEZUVNetRecorder<DEZUVNetSyncTimeDone_t> del;
    // Neither expected value is -1, so a completion that did not run cannot pass.
    int sync = -1;
    del.OnDone([&](int, int t) { sync = t; });
    DEZUVNetDelVehicle(del.Context(), &id, del.Done());
    Finish(del);
    EXPECT_EQ(del.Code(), 0);
    EXPECT_EQ(sync, expected);
  }
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}

TEST_F(NetUser, RefusedConnectionIsOffline) {
  // The address is read while the service still runs and is used again below, so the client tries
  // a port that was valid a moment ago.
  const std::string url = sim.BaseURL();
  sim.Stop();  // nothing listens on the port now
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(url);
  // No answer at all has its own code, apart from the -24 of a logon the service refused. Both log
  // lines still appear.
  EXPECT_EQ(Logon(Account(u"a", u"b")), -21);
  EXPECT_EQ(Lines("Logon"), (std::vector<std::string>{" Begin", " Fail"}));
}

TEST_F(NetUser, TableHoldsTheTypedEntries) {
  tagOLCBNSinkMgr_t table;
  DEZUVNetFillSinkMgr(&table);
  // These slots have the same function type as the entries, so the test can compare addresses.
  EXPECT_EQ(table.user.Register, &DEZUVNetRegister);
  EXPECT_EQ(table.user.Logon, &DEZUVNetLogon);
  EXPECT_EQ(table.user.Logoff, &DEZUVNetLogoff);
  EXPECT_EQ(table.user.UpdatePW, &DEZUVNetUpdatePW);
  EXPECT_EQ(table.user.UpdateUserPortrait, &DEZUVNetUpdateUserPortrait);
  EXPECT_EQ(table.user.GetUserPortrait, &DEZUVNetGetUserPortrait);
  EXPECT_EQ(table.user.UpdateVehicleDynaInfo, &DEZUVNetUpdateVehicleDynaInfo);
  EXPECT_EQ(table.user.SyncUser, &DEZUVNetSyncUser);
  // The slots the online logic types opaquely hold entries too.
  EXPECT_NE(table.user.UpdateUserSecdaryInfo, nullptr);
  EXPECT_NE(table.user.GetVehiclePortrait, nullptr);
  EXPECT_NE(table.user.UpdateVehicleBaseInfo, nullptr);
  EXPECT_NE(table.user.UpdateVehiclePortrait, nullptr);
  EXPECT_NE(table.user.DelVehicle, nullptr);
  EXPECT_NE(table.user.AddVehicle, nullptr);
  EXPECT_NE(table.user.UpdateVehicleMaintainInfo, nullptr);
  EXPECT_NE(table.user.UpdateVehicleDeviceInfo, nullptr);
}

// An opaque slot reads its parameters as the typed entry's and hands the
// typed results back as one record; without a completion it sends nothing.
TEST_F(NetUser, OpaqueSlotsForwardToTheTypedEntries) {
  sim.Stop();
  CCloudSim other;
  int deletes = 0;
  other.AddResource("DELETE", "vehicles/(\\w+)", [&deletes](const httplib::Request&, CCloudSimReply& reply) {
    ++deletes;
    reply.JSON("2014-05-01T08:00:00.000Z");
  });
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());
  tagOLCBNSinkMgr_t table;
  DEZUVNetFillSinkMgr(&table);
  const _taguuid_t id = DEZUVNetStringToUuid(kVehicleA);
  DEZUVNetRecorder<OLCBNNetDelVehicleDone_t> del;
  int sync = -1;
  del.OnDone([&](int code, const void* value) {
    // The opaque completion gets one pointer, which for DelVehicle leads to a sync-time record. It
    // is read inside the completion and only on success.
    if (code == 0 && value != nullptr) sync = static_cast<const tagDEZUVNetSyncTimeResult_t*>(value)->syncTime;
  });
  table.user.DelVehicle(del.Context(), &id, del.Done());
  Finish(del);
  EXPECT_EQ(del.Code(), 0);
  EXPECT_EQ(sync, 1398931200);
  // Refused by the return value, with no completion to tell. The wait that follows gives a request
  // sent by mistake time to arrive before the deletions are counted.
  EXPECT_EQ(table.user.DelVehicle(del.Context(), &id, nullptr), -1);
  OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
  EXPECT_EQ(deletes, 1);
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}

// Two tables whose opaque slots are given different completions, each call
// made before either answer came: every call completes once, through the
// completion it was given, with its own context.
TEST_F(NetUser, OpaqueSlotCallsKeepTheirOwnCompletions) {
  sim.Stop();
  CCloudSim other;
  other.AddResource("DELETE", "vehicles/(\\w+)", [](const httplib::Request&, CCloudSimReply& reply) {
    reply.JSON("2014-05-01T08:00:00.000Z");
  });
  other.ScriptFault(CCloudSimFault::Delay("vehicles/", 200));  // the first call is held
  ASSERT_TRUE(other.Start(CCloudSimOptions()));
  OBDAPIClient::ReleaseSharedClient();
  OBDAPIClient::SetBaseURLString(other.BaseURL());

  // Collects which completion ran and with which context. The completions run away from the test's
  // thread, so the mutex guards the vector and the condition variable wakes the wait below.
  struct Seen {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::pair<char, void*>> calls;
    void Add(char table, void* context) {
      std::lock_guard<std::mutex> lock(mutex);
      calls.emplace_back(table, context);
      cv.notify_all();
    }
  };
  // Static because the completions are plain function pointers: their lambdas cannot capture, but
  // they can use a static. It therefore outlives the test, and the clear below is needed when the
  // test is repeated in one process.
  static Seen seen;
  seen.calls.clear();
  const OLCBNNetDelVehicleDone_t doneA = [](void* context, int, const void*) -> int {
    seen.Add('A', context);
    return 0;
  };
  const OLCBNNetDelVehicleDone_t doneB = [](void* context, int, const void*) -> int {
    seen.Add('B', context);
    return 0;
  };
  tagOLCBNSinkMgr_t tableA, tableB;
  DEZUVNetFillSinkMgr(&tableA);
  DEZUVNetFillSinkMgr(&tableB);
  const _taguuid_t id = DEZUVNetStringToUuid(kVehicleA);
  // Just the addresses matter; each one identifies the call it was passed to.
  int contextA = 0, contextB = 0;
  tableA.user.DelVehicle(&contextA, &id, doneA);
  tableB.user.DelVehicle(&contextB, &id, doneB);
  {
    std::unique_lock<std::mutex> lock(seen.mutex);
    ASSERT_TRUE(seen.cv.wait_for(lock, std::chrono::duration<double>(kvtest::kWaitSeconds),
                                 [] { return seen.calls.size() >= 2; }));
  }
  // The wait above ends at two calls. Letting the queue run dry before the copy gives a surplus
  // completion the chance to show up as a third entry.
  OBDAPIClient::SharedClient().MyQueue()->WaitIdle();
  std::vector<std::pair<char, void*>> calls;
  {
    std::lock_guard<std::mutex> lock(seen.mutex);
    calls = seen.calls;
  }
  // The answers may arrive in either order because the first is delayed, so the pairs are sorted
  // by letter before comparing. Equality then rejects a lost call, an extra one, a completion used
  // twice and a swapped context.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::pair<char, void*>>{{'A', &contextA}, {'B', &contextB}}));
  OBDAPIClient::ReleaseSharedClient();
  other.Stop();
}
