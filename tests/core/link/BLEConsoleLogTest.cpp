// The Bluetooth link's diagnostics on the platform console.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/link/BLEConsoleLog.h"
#include "systemlib/system/sys_console.h"

namespace {

// A line longer than any fixed buffer (a long hex dump of an answer) reaches
// the console file whole, as the console's own lines do.
TEST(BLEConsoleLog, ALongLineReachesTheConsoleFileWhole) {
  const std::string log = testing::TempDir() + "ble_console_log_test.txt";
  std::remove(log.c_str());
  const std::string dump(3000, 'a');
  SysSetConsoleFile(log.c_str());
  BLEConsoleLog("[ble] rx %s (%d)\n", dump.c_str(), 3000);
  SysSetConsoleFile(nullptr);
  std::ifstream in(log, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "[ble] rx " + dump + " (3000)\n");
  std::remove(log.c_str());
}

}  // namespace
