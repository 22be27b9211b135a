// The process console and the file a run sends it to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SysTestDir.h"
#include "systemlib/system/sys_console.h"
#include "systemlib/system/systemapi.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Restores the console whatever a test leaves.
struct ConsoleFile {
  explicit ConsoleFile(const std::string& path) { SysSetConsoleFile(path.c_str()); }
  ~ConsoleFile() { SysSetConsoleFile(nullptr); }
};

TEST(SysConsole, WithoutAFileLinesGoToTheConsole) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  SysConsole(0, "out %d\n", 1);
  SysConsole(1, "err %s\n", "two");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "out 1\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "err two\n");
  char buf[64];
  EXPECT_STREQ(SysGetConsoleFile(buf, sizeof(buf)), "");
}

TEST(SysConsole, AFileTakesBothStreamsAndThePlatformsOwnLinesInOrder) {
  SysTestDir dir;
  const std::string log = dir("work/log.txt");  // its folder is not there yet
  {
    ConsoleFile file(log);
    char buf[512];
    EXPECT_EQ(std::string(SysGetConsoleFile(buf, sizeof(buf))), log);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SysConsole(0, "first\n");
    SysConsole(1, "second %d\n", 2);
    // The folders a write makes are reported on the console: now in the file.
    FILE* f = SysFOpen(dir("data/a/b.db").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    SysFClose(f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  EXPECT_EQ(Read(log), "first\nsecond 2\ncreate dir [" + dir("data/a") + "]\n");
  // Restored: the console again, the file left as it was.
  testing::internal::CaptureStdout();
  SysConsole(0, "back\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "back\n");
  EXPECT_EQ(Read(log), "first\nsecond 2\ncreate dir [" + dir("data/a") + "]\n");
}

TEST(SysConsole, ALineLongerThanAnyBufferIsWrittenWhole) {
  SysTestDir dir;
  const std::string log = dir("log.txt");
  const std::string line(5000, 'x');
  {
    ConsoleFile file(log);
    SysConsole(1, "%s\n", line.c_str());
  }
  EXPECT_EQ(Read(log), line + "\n");
}

}  // namespace
