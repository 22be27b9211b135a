// The programs' command lines as a person types them: a value an option
// cannot use is refused at once with exit code 2 and a line that names it,
// before the run starts anything (nothing on the run's own output, no folder
// made for it). The values each option takes are read by CRunArgs and
// CAppOptions, whose tests hold the good ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/demo/RunProgramKit.h"

namespace fs = std::filesystem;

namespace {

class RunCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kv-command-line-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
    std::ofstream(m_dir / "a_file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(m_dir); }

  struct tagCase_t {
    const char* program;             // KV_APP_EXE, ...
    std::vector<std::string> args;   // "FILE" stands for a plain file, "DIR" for the test's folder
    const char* named;               // what the refusal's line names
  };

  std::string Expand(const std::string& arg) const {
    if (arg == "FILE") return (m_dir / "a_file").string();
    if (arg == "FILE/sub") return (m_dir / "a_file" / "sub").string();
    if (arg == "DIR") return m_dir.string();
    if (arg == "MISSING") return (m_dir / "no_pack.db").string();
    return arg;
  }

  void ExpectRefusedAtOnce(const std::string& exe, const std::string& name, const tagCase_t& c) {
    // The folder a run would write into: a refused run makes no such folder.
    const fs::path fresh = m_dir / "fresh";
    std::vector<std::string> args;
    std::string shown = name;
    for (const std::string& a : c.args) {
      args.push_back(a == "FRESH" ? fresh.string() : Expand(a));
      shown += " '" + a + "'";
    }
    SCOPED_TRACE(shown);
    const runkit::tagProgramRun_t run = runkit::RunProgram(exe, args, m_dir.string());
    EXPECT_EQ(run.rc, 2) << run.out << run.err;
    EXPECT_EQ(run.err.rfind(name + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(Expand(c.named)), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing of the run started";
    EXPECT_FALSE(fs::exists(fresh)) << "no folder made for a refused run";
  }

  fs::path m_dir;
};

TEST_F(RunCommandLineTest, EveryBadValueIsRefusedWithExitCode2BeforeTheRunStarts) {
  const tagCase_t rows[] = {
      // kestrovane-app, headless, into a folder of its own ("FRESH").
      {"app", {"--headless", "--out", "FRESH", "--seconds", "0"}, "--seconds"},
      {"app", {"--headless", "--out", "FRESH", "--seconds", "86401"}, "'86401'"},
      {"app", {"--headless", "--out", "FRESH", "--seconds", "1.5"}, "'1.5'"},
      {"app", {"--headless", "--out", "FRESH", "--seconds", "-3"}, "'-3'"},
      {"app", {"--headless", "--out", "FRESH", "--seconds", "3x"}, "'3x'"},
      {"app", {"--headless", "--out", "FRESH", "--seconds", ""}, "--seconds"},
      {"app", {"--headless", "--out", "FRESH", "--scale", "0x1"}, "'0x1'"},
      {"app", {"--headless", "--out", "FRESH", "--scale", "1e0"}, "'1e0'"},
      {"app", {"--headless", "--out", "FRESH", "--scale", "0.4"}, "'0.4'"},
      {"app", {"--headless", "--out", "FRESH", "--scale", "4.5"}, "'4.5'"},
      {"app", {"--headless", "--out", "FRESH", "--scale", "inf"}, "'inf'"},
      {"app", {"--headless", "--out", "FRESH", "--scale", "1.5.1"}, "'1.5.1'"},
      {"app", {"--headless", "--out", "FILE"}, "FILE"},
      {"app", {"--headless", "--out", "FILE/sub"}, "FILE/sub"},
      {"app", {"--headless", "--out", ""}, "--out"},
      {"app", {"--headless", "--out", "FRESH", "--pack", "DIR"}, "DIR"},
      {"app", {"--headless", "--out", "FRESH", "--pack", "MISSING"}, "MISSING"},
      {"app", {"--headless", "--out", "FRESH", "--codes", "P0031,X1"}, "'P0031,X1'"},
      {"app", {"--headless", "--out", "FRESH", "--frames"}, "'--frames'"},
      // An option that takes a value, given last without one: said so.
      {"app", {"--headless", "--out", "FRESH", "--seconds"}, "--seconds needs a value: a whole number of seconds"},
      {"app", {"--headless", "--out", "FRESH", "--pack"}, "--pack needs a value"},
      {"app", {"--headless", "--out", "FRESH", "--scale"}, "--scale needs a value"},
      {"app", {"--headless", "--out", "FRESH", "--codes"}, "--codes needs a value"},
      {"app", {"--headless", "--out"}, "--out needs a value"},
      // kestrovane-demo, into a work folder of its own.
      {"demo", {"FRESH", "--seconds", "0"}, "'0'"},
      {"demo", {"FRESH", "--seconds", "86401"}, "'86401'"},
      {"demo", {"FRESH", "--seconds", "1e1"}, "'1e1'"},
      {"demo", {"FRESH", "--seconds", "-1"}, "'-1'"},
      {"demo", {"FRESH", "--seconds", ""}, "--seconds"},
      {"demo", {"FRESH", "--pack", "DIR"}, "DIR"},
      {"demo", {"FRESH", "--pack", "MISSING"}, "MISSING"},
      {"demo", {"FILE"}, "FILE"},
      {"demo", {"FRESH", "--frames"}, "'--frames'"},
      {"demo", {"FRESH", "--seconds"}, "--seconds needs a value: a whole number of seconds from 1 to 86400"},
      {"demo", {"FRESH", "--pack"}, "--pack needs a value"},
      // kestrovane-core-demo.
      {"core-demo", {"FRESH", "--seconds", "0"}, "'0'"},
      {"core-demo", {"FRESH", "--seconds", "2.5"}, "'2.5'"},
      {"core-demo", {"FILE"}, "FILE"},
      {"core-demo", {"FRESH", "--seconds"}, "--seconds needs a value"},
  };
  for (const tagCase_t& c : rows) {
    const std::string program = c.program;
    const std::string exe = program == "app" ? KV_APP_EXE : program == "demo" ? KV_DEMO_EXE : KV_CORE_DEMO_EXE;
    ExpectRefusedAtOnce(exe, "kestrovane-" + program, c);
  }
}

}  // namespace
