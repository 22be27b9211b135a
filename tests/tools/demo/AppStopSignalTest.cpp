// A headless run of kestrovane-app ended by a stop signal (as `timeout` or
// Ctrl+C end it) ends as one ended by --seconds: it exits by itself, says
// why (last of all, in a line that is no OK line), and its temporary
// documents folder, keystore included, is gone.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/WaitKit.h"
#include "tests/tools/demo/RunProgramKit.h"

namespace fs = std::filesystem;

namespace {

// The documents folder of the "[start] work folder <docs>/Kestrovane; ..."
// line, or "" while the line is not out.
std::string DocumentsFolder(const std::string& output) {
  const std::string head = "[start] work folder ";
  const size_t at = output.find(head);
  if (at == std::string::npos || output.find('\n', at) == std::string::npos) return std::string();
  const size_t end = std::min(output.find('\n', at), output.find(';', at));
  const std::string work = output.substr(at + head.size(), end - at - head.size());
  const std::string tail = "/Kestrovane";
  if (work.size() <= tail.size() || work.compare(work.size() - tail.size(), tail.size(), tail) != 0) return work;
  return work.substr(0, work.size() - tail.size());
}

// The output's last line that is not empty.
std::string LastLine(const std::string& output) {
  size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return std::string();
  const size_t begin = output.rfind('\n', end);
  return output.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

class AppStopSignal : public ::testing::TestWithParam<int> {};

TEST_P(AppStopSignal, EndsTheHeadlessRunAsSecondsDoAndRemovesItsFolder) {
  char tmpl[] = "/tmp/kv-stop-signal-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path out = dir / "screens";
  const pid_t app = runkit::StartProgram(KV_APP_EXE, {"--headless", "--out", out.string()}, dir.string());
  ASSERT_GT(app, 0);
  std::string docs;
  // The run is under way once the logic started and its work folder is in
  // use; the signal comes then.
  const bool started = kvtest::PollUntil("the run's work folder line", [&] {
    docs = DocumentsFolder(runkit::ReadAll((dir / "stdout.txt").string()));
    return !docs.empty();
  });
  if (started) {
    EXPECT_EQ(docs.rfind("/tmp/kestrovane-app-", 0), 0u) << docs;
    EXPECT_TRUE(fs::is_directory(fs::path(docs) / "Kestrovane")) << docs;
  }
  ASSERT_EQ(kill(app, GetParam()), 0);
  const runkit::tagProgramRun_t run = runkit::WaitProgram(app, dir.string());
  ASSERT_TRUE(started) << run.out;
  // Exited by itself (not killed by the signal), with the steps not done.
  EXPECT_EQ(run.rc, 1) << run.out << run.err;
  const std::string name = GetParam() == SIGINT ? "SIGINT" : GetParam() == SIGHUP ? "SIGHUP" : "SIGTERM";
  EXPECT_NE(run.out.find("[end] the stop signal " + name + " came"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[stop] the app terminated and the logic stopped: yes"), std::string::npos) << run.out;
  // Its last line says it was stopped, and what it had written by then; no
  // OK line stands for the pictures it never reached.
  const std::string last = LastLine(run.out);
  EXPECT_EQ(last.rfind("STOPPED: the stop signal " + name + " came before the run's steps were done; ", 0), 0u)
      << "last line: " << last << "\n" << run.out;
  EXPECT_NE(last.find(" screens written to " + out.string()), std::string::npos) << last;
  EXPECT_EQ(run.out.find("OK: 0 screens written"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(docs)) << "the run's documents folder is left: " << docs;
  EXPECT_TRUE(fs::is_regular_file(out / "log.txt")) << "the log beside the pictures stays";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, AppStopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "SIGINT" : info.param == SIGHUP ? "SIGHUP" : "SIGTERM");
                         });

}  // namespace
