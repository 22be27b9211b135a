// FacadeTestKit.h - what the facade's tests share: the application's data
// pack (built once per test program), a temporary work folder, the main loop
// on a manual clock as the process's loop, and the global manager started on
// the online logic with its demo back end and stopped again.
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

#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/OBDAPIClient.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "online/core/COLCtrlFactory.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/api/OLCtrlApi.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"
#include "tools/pack_writer/CPackManifest.h"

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
  // Pumps the main loop until done() holds, giving the logic's threads time
  // to deliver; false after `seconds` of real time.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      m_loop.pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  ui::ManualClock m_clock;
  ui::MainLoop m_loop{m_clock};
  std::string m_dir;
  std::string m_work;
};

}  // namespace facadetest
