// DEZUVNetSimFixture.h - entries against the loopback service: the shared
// client pointed at a fresh simulator, the log lines captured, a temporary
// folder for files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/OBDAPIClient.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tests/WaitKit.h"

class DEZUVNetSimFixture : public ::testing::Test {
 protected:
  void StartSim() {
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    OBDAPIClient::ReleaseSharedClient();
    OBDAPIClient::SetBaseURLString(sim.BaseURL());
    DEZUVNetCalls::Shared().Start();
    {
      std::lock_guard<std::mutex> lock(LogMutex());
      LogLines().clear();
    }
    SysSetLogHook(&Capture);
    dir = std::filesystem::temp_directory_path() /
          ("kv_net_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    OBDAPIClient::ReleaseSharedClient();
    SysSetLogHook(nullptr);
    sim.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  static std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(LogMutex());
    return LogLines();
  }
  // The captured lines that begin with "OBDService::<name>".
  static std::vector<std::string> LogOf(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : Log()) {
      if (line.rfind("OBDService::" + name, 0) == 0) out.push_back(line);
    }
    return out;
  }
  // The outcome line follows the completion on the client's queue: waits
  // (bounded) until this many lines of the name have been logged.
  static std::vector<std::string> LogOf(const std::string& name, size_t lines) {
    EXPECT_TRUE(LogSignal().WaitFor("line " + std::to_string(lines) + " of OBDService::" + name + " in the log", [&] {
      size_t n = 0;
      for (const auto& line : LogLines()) n += line.rfind("OBDService::" + name, 0) == 0 ? 1 : 0;
      return n >= lines;
    }));
    return LogOf(name);
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Requests the simulator received whose path begins with prefix.
  std::vector<CCloudSimRecord> Received(const std::string& prefix) const {
    std::vector<CCloudSimRecord> out;
    for (const auto& r : sim.Received()) {
      if (r.path.rfind(prefix, 0) == 0) out.push_back(r);
    }
    return out;
  }

  CCloudSim sim;
  std::filesystem::path dir;

 private:
  // Its mutex guards the lines; a captured line notifies a waiting LogOf.
  static kvtest::Signal& LogSignal() {
    static kvtest::Signal s;
    return s;
  }
  static std::mutex& LogMutex() { return LogSignal().Mutex(); }
  static std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static int32_t Capture(const char* text) {
    LogSignal().Notify([&] { LogLines().emplace_back(text); });
    return 0;
  }
};
