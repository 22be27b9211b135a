// Two headless runs of kestrovane-app into one --out folder: the second run's
// folder holds none of the first run's pictures but those the second wrote
// again, and keeps every file that is no picture of a run. The first run goes
// to its end, so that its pictures are real ones; the second ends after
// --seconds 1, wherever it stands, and whatever it wrote by then it names in
// its "[png]" lines: the check holds however far either run got.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/demo/RunProgramKit.h"

namespace fs = std::filesystem;

namespace {

// The pictures a run's output says it wrote into `out`.
std::set<std::string> Written(const std::string& output, const fs::path& out) {
  std::set<std::string> names;
  std::istringstream lines(output);
  const std::string head = "[png] " + out.string() + "/";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(head, 0) != 0) continue;
    const std::string name = line.substr(head.size());
    if (name.size() > 4 && name.find(' ') == std::string::npos && name.compare(name.size() - 4, 4, ".png") == 0)
      names.insert(name);
  }
  return names;
}

std::set<std::string> Pictures(const fs::path& out) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".png" && entry.is_regular_file()) names.insert(entry.path().filename().string());
  return names;
}

TEST(AppTwoRuns, TheSecondRunsFolderHoldsNoPictureOfTheFirstItDidNotWriteAgain) {
  char tmpl[] = "/tmp/kv-two-runs-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path out = dir / "screens";

  const runkit::tagProgramRun_t first = runkit::RunProgram(KV_APP_EXE, {"--headless", "--out", out.string()}, dir.string());
  const std::set<std::string> firstPictures = Written(first.out, out);
  ASSERT_FALSE(firstPictures.empty()) << "the first run wrote no picture (exit code " << first.rc << ")\n" << first.out;
  EXPECT_EQ(Pictures(out), firstPictures) << "the folder holds what the first run says it wrote";

  // Files that are no picture of a run, beside the first run's pictures.
  const char* const kept[] = {"notes.txt", "instrument_tab.jpg", "mode_report_1.png", "mode_report_02.png",
                              "my_car.png"};
  for (const char* name : kept) std::ofstream(out / name) << "mine";
  // A folder of a run picture's name that the first run did not write.
  ASSERT_EQ(firstPictures.count("mode_report_2.png"), 0u);
  fs::create_directories(out / "mode_report_2.png");
  std::ofstream(out / "mode_report_2.png" / "inside.txt") << "mine";

  const runkit::tagProgramRun_t second =
      runkit::RunProgram(KV_APP_EXE, {"--headless", "--out", out.string(), "--seconds", "1"}, dir.string());
  EXPECT_NE(second.rc, 2) << second.err;
  const std::set<std::string> secondPictures = Written(second.out, out);
  for (const std::string& name : firstPictures) {
    if (secondPictures.count(name) == 0) {
      EXPECT_FALSE(fs::exists(out / name)) << name << " of the first run is left";
    }
  }
  for (const std::string& name : secondPictures) EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::is_regular_file(out / name)) << name << " is not the run's";
  EXPECT_TRUE(fs::is_regular_file(out / "mode_report_2.png" / "inside.txt")) << "a folder is no picture";
  fs::remove_all(dir);
}

}  // namespace
