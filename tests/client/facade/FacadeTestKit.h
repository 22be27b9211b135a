// FacadeTestKit.h - what the facade's tests share: the application's data
// pack (built once per test program), a temporary work folder, the main loop
// on a manual clock as the process's loop, the global manager started on
// the online logic with its demo back end and stopped again, and the demo's
// store seeded with another user's shared units.
//
//   class MyTest : public facadetest::FacadeTest {};
//   TEST_F(MyTest, X) {
//     ASSERT_TRUE(Start());
//     ... PumpUntil([&] { return delegate.calls > 0; }) ...
//   }
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/OBDAPIClient.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DOZERUZMgr.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/COLCtrlFactory.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"
#include "tests/core/dashboard/DashboardTestKit.h"
#include "tools/pack_writer/CPackManifest.h"
#include "tests/WaitKit.h"

namespace facadetest {

namespace fs = std::filesystem;

// The application's data pack, written once for the test program.
inline const std::string& PackPath() {
  struct Pack {
    std::string dir;
    std::string path;
    Pack() {
      dir = (fs::temp_directory_path() / ("kv_facade_pack_" + std::to_string(getpid()))).string();
      fs::remove_all(dir);
      fs::create_directories(dir + "/scratch");
      kv_pack::CLogicPackWriter writer;
      kv_pack::CPackManifest manifest;
      if (manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", dir + "/scratch/", writer) == 0) {
        path = dir + "/logic_pack.db";
        if (writer.WriteFile(path) != 0) path.clear();
      }
    }
    ~Pack() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  };
  static Pack pack;
  return pack.path;
}

class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(PackPath().empty());
    ui::MainLoop::setCurrent(&m_loop);
    OLSetCtrlFactory(nullptr);
    OBDAPIClient::SetBaseURLString("");
    m_dir = (fs::temp_directory_path() / ("kv_facade_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                .string();
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_work = m_dir + "/work/";
  }

  void TearDown() override {
    m_bob.reset();
    if (std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::peekInstance()) {
      if (mgr->isInited()) mgr->globalUninit();
    }
    // A logic started around the facade (or left by a failed stop).
    if (OLPeekCtrl() != nullptr) {
      OLGlobalUninit();
      OLGlobalRelease();
    }
    DEZUVGlobalMgr::releaseInstance();
    SysSetLogHook(nullptr);
    OBDAPIClient::SetBaseURLString("");
    OBDAPIClient::ReleaseSharedClient();
    m_loop.pump();
    ui::MainLoop::setCurrent(nullptr);
    DEZUVNetSetWorkPath("");
    OLSetWorkPath("");
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  // The global manager started on the work folder with the application's pack.
  bool Start() { return DEZUVGlobalMgr::getInstance()->globalInitWithWorkPath(m_work, PackPath(), 0); }

  void Pump() { m_loop.pump(); }
  // Pumps the main loop until done() holds, the logic's threads delivering
  // into it; fails after the kit's bound (or `seconds`) of real time.
  kvtest::Outcome PumpUntil(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds) {
    return kvtest::PollUntil("the facade's awaited state", done, [&] { m_loop.pump(); }, seconds);
  }

  // A new demo account, logged in online, its managers open and its first
  // synchronisation of units done, with a current vehicle. The session
  // reports online before the logic swaps the account's managers, so the
  // wait is for the new unit manager itself: a unit made in the old account
  // is unknown to it (-17, not -7 while the managers are swapped nor -1
  // while it syncs).
  void RegisterWithVehicle(const char16_t* name) {
    auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
    const _taguuid_t marker = DEZUVUuidToRecord(vi->createUnitWithDashBoard(nullptr, std::string("old"), DEZUVText{}, 0));
    ASSERT_FALSE(DEZUVUuidIsZero(DEZUVUuidFromRecord(marker)));
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(OLRegisterAccount(name, u"pw-1", &info), 0);
    ASSERT_TRUE(PumpUntil([&] {
      tagOLVIUnitIdxInfo_t rec{};
      return OLVIUnitGetUnitIdxInfo(&marker, &rec) == -17;
    }));
    int online = 0;
    ASSERT_EQ(OLIsOnlineLogined(&online), 0);
    ASSERT_EQ(online, 1);
    int vehicles = 0;
    ASSERT_EQ(OLUserInfoGetVehicleCount(&vehicles), 0);
    if (vehicles == 0) {
      tagOLVehicleInfo_t added{};
      ASSERT_EQ(OLUserInfoAddVehicle(&added), 0);
    }
    _taguuid_t cur{};
    OLUserVehicleSelGetCurSelVehicle(&cur);
    if (DEZUVUuidIsZero(DEZUVUuidFromRecord(cur))) {
      tagOLVehicleInfo_t first{};
      ASSERT_EQ(OLUserInfoGetVehicleAtIdx(0, &first), 0);
      ASSERT_EQ(OLUserVehicleSelSelCurVehicle(&first.id), 0);
    }
  }

  // Units of another user (DEMO_UNIT_SKIN, _VI, _DIAG or _WARN), packed by a
  // scratch core into the demo's store and listed as shared, skins and
  // boards each with a picture; their ids in list order. Call after Start()
  // (the demo's paths are under the logic's work folder).
  std::vector<_taguuid_t> SeedStore(const std::vector<std::u16string>& titles, int kind) {
    std::vector<_taguuid_t> ids;
    if (!m_bob) {
      const std::string root = m_dir + "/bob/";
      const std::string cfg = DashTest::WriteCoreConfig(root);
      fs::create_directories(root + "core/");
      Obd2Core::CControl* core = Obd2Core::CreateObd2CoreCtrl(cfg.c_str(), 0, (root + "core/").c_str());
      if (core == nullptr) {
        ADD_FAILURE() << "scratch core";
        return ids;
      }
      m_bob = std::shared_ptr<void>(core, [](void* c) {
        Obd2Core::ReleaseObd2CoreCtrl(static_cast<Obd2Core::CControl*>(c));
      });
    }
    auto* bob = static_cast<Obd2Core::CControl*>(m_bob.get());
    Obd2Core::IUnitCtrlBase* units = nullptr;
    if (kind == DEMO_UNIT_SKIN) {
      Obd2Core::IVISkinCtrl* skins = nullptr;
      EXPECT_EQ(bob->GetVISkinCtrl(&skins), 0);
      units = skins;
    } else if (kind == DEMO_UNIT_VI) {
      Obd2Core::IVIUnitCtrl* boards = nullptr;
      EXPECT_EQ(bob->GetVIUnitCtrl(&boards), 0);
      units = boards;
    } else if (kind == DEMO_UNIT_DIAG) {
      Obd2Core::IDiagnoseUnitCtrl* diag = nullptr;
      EXPECT_EQ(bob->GetDiagnoseUnitCtrl(&diag), 0);
      units = diag;
    } else {
      Obd2Core::IWarningUnitCtrl* warn = nullptr;
      EXPECT_EQ(bob->GetWarningUnitCtrl(&warn), 0);
      units = warn;
    }
    if (units == nullptr) return ids;
    // Skins and boards are listed with a picture, the others without.
    if (kind == DEMO_UNIT_SKIN || kind == DEMO_UNIT_VI) {
      SeedList<tagOLCBNUnitIdxWithPic_t>(units, kind, titles, &ids);
    } else {
      SeedList<tagOLCBNUnitIdx_t>(units, kind, titles, &ids);
    }
    return ids;
  }

  ui::ManualClock m_clock;
  ui::MainLoop m_loop{m_clock};
  std::string m_dir;
  std::string m_work;

 private:
  template <class Rec>
  void SeedList(Obd2Core::IUnitCtrlBase* units, int kind, const std::vector<std::u16string>& titles,
                std::vector<_taguuid_t>* ids) {
    CDemoNetMgr demo;  // only for its paths under the work folder
    char listFile[512] = {};
    EXPECT_EQ(demo.GetUnitListFile(kind, listFile), 0);
    TDemoNetUnitDataMgr<Rec> list;
    list.Load(listFile);
    for (const std::u16string& title : titles) {
      Obd2Core::IUnitBase* base = nullptr;
      EXPECT_EQ(units->CreateUnit(1, &base), 0);
      if (base == nullptr) return;
      base->SetTitle(title.c_str());
      base->SetVersion(1);  // the version the store lists
      EXPECT_EQ(units->AddUnit(0, base), 0);
      _taguuid_t id{};
      base->GetUuid(&id);
      char unitFile[512] = {};
      EXPECT_EQ(demo.GetUnitFile(kind, &id, unitFile), 0);
      fs::create_directories(fs::path(unitFile).parent_path());
      Obd2Core::tagDataPack_t pack{};
      pack.isFile = 1;
      SysStrCpy(pack.path, sizeof(pack.path), unitFile);
      EXPECT_EQ(units->PackUnit(&pack, base), 0);
      base->Release();

      Rec rec{};
      rec.unitId = id;
      SysWcsCpy(rec.title, 32, title.c_str());
      rec.version = 1;
      if constexpr (std::is_same_v<Rec, tagOLCBNUnitIdxWithPic_t>) {
        const std::string n = std::to_string(list.GetCount());
        const std::u16string pic = u"boardpic" + std::u16string(n.begin(), n.end());
        SysWcsCpy(rec.picName, 64, pic.c_str());
        char picFile[512] = {};
        EXPECT_EQ(demo.GetUnitPicFile(kind, rec.picName, picFile), 0);
        DashTest::WriteBytes(picFile, {0x89, 'P', 'N', 'G'});
      }
      EXPECT_EQ(list.AddUnit(rec), 1);
      list.At(list.GetCount() - 1).shared = 1;
      ids->push_back(id);
    }
    fs::create_directories(fs::path(listFile).parent_path());
    EXPECT_EQ(list.Save(listFile), 1);
  }

  // The scratch core that packs the seeded units (released first on tear-down).
  std::shared_ptr<void> m_bob;
};

}  // namespace facadetest
