// UnitCloudFixture.h - the loopback service with the unit and skin
// resources, the shared client pointed at it with a session for "owner",
// a temporary work folder, and a wait for blocks on "ARHttpClient".
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/OBDAPIClient.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimUnits.h"
#include "tests/WaitKit.h"

// Counts blocks that have run; Wait returns once n of them did (or fails
// the test after ten seconds).
class UnitTestLatch {
 public:
  void Hit() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_count;
    m_changed.notify_all();
  }
  bool Wait(int n = 1) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(kvtest::kWaitSeconds), [&] { return m_count >= n; });
  }
  int Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_count = 0;
};

class UnitCloudFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    units = CloudSimInstallUnitResources(sim);
    sim.AddResource("POST", "testlogon", [this](const httplib::Request&, CCloudSimReply& reply) {
      sim.OpenSession("owner", reply);
      reply.Empty();
    });
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    OBDAPIClient::ReleaseSharedClient();
    OBDAPIClient::SetBaseURLString(sim.BaseURL());
    work = testing::TempDir() + "units_work_XXXXXX";
    ASSERT_NE(mkdtemp(work.data()), nullptr);
    DEZUVNetSetWorkPath(work);
  }
  void TearDown() override {
    OBDAPIClient::ReleaseSharedClient();
    sim.Stop();
    DEZUVNetSetWorkPath("");
    std::filesystem::remove_all(work);
  }

  // Opens the session that the user lists need.
  void Logon() {
    UnitTestLatch latch;
    OBDAPIClient::SharedClient().PostPath(
        "testlogon", ARJSONBody(), nullptr, nullptr,
        [&](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) { latch.Hit(); },
        [&](const CHttpRequest&, const CHttpResponse&, const ARError&, const nlohmann::json&) { latch.Hit(); });
    ASSERT_TRUE(latch.Wait());
    sim.ClearReceived();
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // Files in the work folder, by name.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(work)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  CCloudSim sim;
  std::shared_ptr<CCloudSimUnits> units;
  std::string work;
};
