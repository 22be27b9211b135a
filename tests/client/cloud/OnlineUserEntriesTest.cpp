// The user entries through the whole online logic: the built-in factory,
// storage and session started through the flat interface with a network
// table whose user entries are the cloud client's, against the loopback
// service (the table's other entries are the scripted stand-ins).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include "client/cloud/ARStringHelper.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/OBDAPIClient.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "tests/online/core/CtrlTestKit.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CCloudSimUnits.h"
#include "tests/WaitKit.h"
#include "tools/pack_writer/CPackManifest.h"

namespace fs = std::filesystem;
using OLCtrlTest::CLog;

namespace {
class CEvents {
 public:
  tagOLIFGobalSink_t Table() {
    tagOLIFGobalSink_t t{};
    t.context = this;
    t.OnStarted = [](void* c) { Self(c)->log.Add("event.1"); };
    t.OnExited = [](void* c) { Self(c)->log.Add("event.2"); };
    t.OnUserLoginedFailed = [](void* c, int error) { Self(c)->log.Add("event.3." + std::to_string(error)); };
    t.OnUserLoginedOnline = [](void* c, int online, const tagOLUserEncourageStatusInfo_t*) {
      Self(c)->log.Add("event.4." + std::to_string(online));
    };
    t.OnUserLogout = [](void* c) { Self(c)->log.Add("event.6"); };
    return t;
  }
  CLog log;

 private:
  static CEvents* Self(void* c) { return static_cast<CEvents*>(c); }
};

struct PasswordOutcome {
  std::mutex mutex;
  std::condition_variable cv;
  int result = 1;
  int calls = 0;
  static void OnFinished(void* context, int result) {
    auto* self = static_cast<PasswordOutcome*>(context);
    std::lock_guard<std::mutex> lock(self->mutex);
    self->result = result;
    ++self->calls;
    self->cv.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, OLCtrlTest::kGuard, [&] { return calls > 0; });
  }
};

class OnlineUserEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    m_accounts = CCloudSimAccounts::Install(m_sim);
    m_units = CloudSimInstallUnitResources(m_sim);
    ASSERT_TRUE(m_sim.Start(CCloudSimOptions()));
    OBDAPIClient::SetBaseURLString(m_sim.BaseURL());
    OBDAPIClient::ReleaseSharedClient();
    DEZUVNetStart();
    m_dir = (fs::temp_directory_path() / ("kv_online_user_" + std::to_string(getpid()))).string();
    fs::remove_all(m_dir);
    fs::create_directories(m_dir + "/scratch");
    fs::create_directories(m_dir + "/app");
    m_work = m_dir + "/work/";
    fs::create_directories(m_dir + "/net");
    DEZUVNetSetWorkPath(m_dir + "/net");
    COLSinkWrapperBase::ResetWrapperIDs();
    OLSetCtrlFactory(nullptr);
    kv_pack::CLogicPackWriter writer;
    kv_pack::CPackManifest manifest;
    ASSERT_EQ(manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", m_dir + "/scratch/", writer), 0)
        << manifest.GetError();
    m_pack = m_dir + "/app/logic_pack.db";
    ASSERT_EQ(writer.WriteFile(m_pack), 0);
  }
  void TearDown() override {
    if (OLPeekCtrl() != nullptr) {
      if (OLGlobalUninit() == 0) m_events.log.WaitFor("event.2");
      OLGlobalRelease();
    }
    OBDAPIClient::ReleaseSharedClient();
    m_sim.Stop();
    DEZUVNetSetWorkPath("");
    OLSetWorkPath("");
    fs::remove_all(m_dir);
  }
  // withBoards: the meter-board entries are the cloud client's too.
  void Start(bool withBoards = false) {
    tagOLCBNSinkMgr_t table = *m_fake.Table();
    DEZUVNetFillUserSink(&table.user);
    if (withBoards) DEZUVNetFillMBSink(&table.mb);
    tagOLIFGobalSink_t events = m_events.Table();
    ASSERT_EQ(OLGlobalInit(m_work.c_str(), m_pack.c_str(), 0, &table, &events), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.1"));
  }
  static std::u16string CurAccount() {
    char16_t name[64] = {};
    EXPECT_EQ(OLGetCurAccount(name), 0);
    return name;
  }

  // A new board of the open account, by the flat interface; its id as the
  // service lists it.
  static std::string NewBoard(const char16_t* title) {
    tagOLVIDashBoard_t board{640, 480};
    EXPECT_EQ(OLVIUnitCreateUnitWithDashBoard(&board, title, u"made before the log-off", 7), 0);
    int count = 0;
    EXPECT_EQ(OLVIUnitGetUnitCnt(&count), 0);
    for (int i = 0; i < count; ++i) {
      tagOLVIUnitIdxInfo_t info{};
      if (OLVIUnitGetUnitIdxInfoAtIdx(i, &info) == 0 && std::u16string(info.title) == title) {
        return DEZUVNetUuidToString(&info.id);
      }
    }
    ADD_FAILURE() << "the new board is not listed";
    return std::string();
  }
  bool ServiceLists(const std::string& owner, const std::string& id) const {
    for (const auto& unit : m_units->MyUnits(owner, "units/dashboards")) {
      if (unit.fields.value("id", std::string()) == id) return true;
    }
    return false;
  }
  // What reached the service, one line a request, for a failure's message.
  std::string Requests() const {
    std::string lines;
    for (const CCloudSimRecord& r : m_sim.Received()) lines += r.method + " " + r.path + "\n";
    return lines;
  }
  // The place of the last request of that method and path prefix among
  // those received, -1 when none came.
  int LastIndexOf(const std::string& method, const std::string& prefix) const {
    const std::vector<CCloudSimRecord> received = m_sim.Received();
    int last = -1;
    for (size_t i = 0; i < received.size(); ++i) {
      if (received[i].method == method && received[i].path.rfind(prefix, 0) == 0) last = static_cast<int>(i);
    }
    return last;
  }
  // Registers the account and waits until the boards the registration
  // brought have gone up once: the next change then waits out the interval
  // between uploads.
  void RegisterWithBoards(const char16_t* account, const std::string& owner) {
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(OLRegisterAccount(account, u"pw1", &info), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.4.1"));
    ASSERT_TRUE(kvtest::PollUntil("the account's first board list on the service", [&] {
      return m_units->LastUpdateMs(owner, "units/dashboards").has_value();
    }));
  }

  CCloudSim m_sim;
  std::shared_ptr<CCloudSimAccounts> m_accounts;
  std::shared_ptr<CCloudSimUnits> m_units;
  CFakeNetTable m_fake;
  CEvents m_events;
  std::string m_dir, m_work, m_pack;
};
}  // namespace

TEST_F(OnlineUserEntries, RegisterLogonAndChangeThePassword) {
  Start();
  tagOLUserSecondaryInfo_t info{};
  SysWcsCpy(info.nickName, 64, u"Al");
  ASSERT_EQ(OLRegisterAccount(u"alice", u"pw1", &info), 0);
  ASSERT_TRUE(m_events.log.WaitFor("event.4.1"));
  EXPECT_EQ(CurAccount(), u"alice");
  ASSERT_TRUE(m_accounts->HasOwner("alice"));
  EXPECT_EQ(m_accounts->Profile("alice")["n"], "Al");

  PasswordOutcome changed;
  tagOLIFUserModifyPWSink_t sink{&changed, &PasswordOutcome::OnFinished};
  ASSERT_EQ(OLUserInfoModifyPassword(u"pw2", u"pw1", &sink), 0);
  ASSERT_TRUE(changed.Wait());
  EXPECT_EQ(changed.result, 0);
  EXPECT_EQ(changed.calls, 1);
  EXPECT_EQ(*m_accounts->Digest("alice"), ARStringHelper::StringByMD5String("pw2"));

  ASSERT_EQ(OLLogoutAccount(), 0);
  ASSERT_TRUE(m_events.log.WaitFor("event.6"));
  ASSERT_EQ(OLLoginAccount(u"alice", u"pw2"), 0);
  const bool again = m_events.log.WaitFor("event.4.1", 2);
  if (!again) {
    for (const std::string& e : m_events.log.Entries()) ADD_FAILURE() << e;
    for (const CCloudSimRecord& r : m_sim.Received()) ADD_FAILURE() << r.method << " " << r.path << " " << r.body;
  }
  ASSERT_TRUE(again);
  EXPECT_EQ(CurAccount(), u"alice");

  // The user entries reached the service; none went to the scripted stand-ins.
  for (int entry : {6, 7, 8, 9}) EXPECT_EQ(m_fake.CallCount(entry), 0) << entry;
  int logons = 0;
  for (const CCloudSimRecord& r : m_sim.Received()) logons += r.method == "PUT" && r.path == "auth";
  EXPECT_GE(logons, 1);
}

// A board made while the account's list waits out the interval between
// uploads, then Log off: the board goes up before the session ends, so the
// service holds it and no upload meets the ended session.
TEST_F(OnlineUserEntries, ALogOffSendsTheChangedBoardsBeforeTheSessionEnds) {
  Start(true);
  ASSERT_NO_FATAL_FAILURE(RegisterWithBoards(u"dora", "dora"));
  const std::string id = NewBoard(u"kept at log-off");
  ASSERT_FALSE(id.empty());
  EXPECT_FALSE(ServiceLists("dora", id)) << "the board went up before the log-off: the test shows nothing";

  ASSERT_EQ(OLLogoutAccount(), 0);
  ASSERT_TRUE(m_events.log.WaitFor("event.6"));
  EXPECT_TRUE(ServiceLists("dora", id)) << "the board made before the log-off never reached the service\n"
                                        << Requests();
  const int logoff = LastIndexOf("DELETE", "auth");
  ASSERT_GE(logoff, 0) << Requests();
  EXPECT_LT(LastIndexOf("PUT", "units/"), logoff) << "a list went up beside or after the log-off\n" << Requests();
  EXPECT_EQ(CurAccount(), u"TessavroneDef");
}

// The same log-off while the service refuses the list's upload: the log-off
// still ends the session (it waits for the answer, not for a success), and
// the board, kept marked as changed in the account, goes up after the next
// sign-in.
TEST_F(OnlineUserEntries, ABoardTheLogOffCouldNotSendGoesUpAfterTheNextSignIn) {
  Start(true);
  ASSERT_NO_FATAL_FAILURE(RegisterWithBoards(u"emil", "emil"));
  const std::string id = NewBoard(u"kept for later");
  ASSERT_FALSE(id.empty());
  m_sim.ScriptFault(CCloudSimFault::Refuse("units/dashboards", 500, "down for a moment"));

  ASSERT_EQ(OLLogoutAccount(), 0);
  ASSERT_TRUE(m_events.log.WaitFor("event.6"));
  ASSERT_EQ(m_sim.FaultsServed(), 1) << "the log-off sent no upload\n" << Requests();
  EXPECT_FALSE(ServiceLists("emil", id));

  ASSERT_EQ(OLLoginAccount(u"emil", u"pw1"), 0);
  ASSERT_TRUE(m_events.log.WaitFor("event.4.1", 2));
  EXPECT_TRUE(kvtest::PollUntil("the kept board on the service", [&] { return ServiceLists("emil", id); }))
      << Requests();
}
