// DEZUVNetLogCapture.h - collects the SysLog lines (the entries' Begin and
// outcome lines) while it lives; one at a time in a process.
//
//   DEZUVNetLogCapture log;
//   ... call entries ...
//   EXPECT_EQ(log.Lines().back(), "OBDService::Logoff Suc");
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "systemlib/system/systemapi.h"

class DEZUVNetLogCapture {
 public:
  DEZUVNetLogCapture() {
    Clear();
    SysSetLogHook(&Hook);
  }
  ~DEZUVNetLogCapture() { SysSetLogHook(nullptr); }
  DEZUVNetLogCapture(const DEZUVNetLogCapture&) = delete;
  DEZUVNetLogCapture& operator=(const DEZUVNetLogCapture&) = delete;

  static std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(Mutex());
    return Store();
  }
  static void Clear() {
    std::lock_guard<std::mutex> lock(Mutex());
    Store().clear();
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
  }
  static int32_t Hook(const char* text) {
    std::lock_guard<std::mutex> lock(Mutex());
    Store().emplace_back(text);
    return 0;
  }
};
