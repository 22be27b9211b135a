// The headless run's pictures in a folder used again: the earlier run's go
// before the new ones are written, and nothing else in the folder is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "tools/demo/CRunPictures.h"

namespace fs = std::filesystem;

namespace {

TEST(RunPictures, TheRunsNamesAndNoOthers) {
  for (const char* name : {"instrument_tab", "side_menu", "warning_tab", "diagnosis_tab", "drive_record_tab", "fuel_tab",
                           "tour_list", "tour_map", "mode_report", "mode_report_2", "mode_report_17", "settings"})
    EXPECT_TRUE(CRunPictures::IsRunPicture(name)) << name;
  for (const char* name : {"", "my_car", "mode_report_", "mode_report_1", "mode_report_02", "mode_report_2b",
                           "mode_report_99999", "settings.png", "Tour_list", "mode_reports"})
    EXPECT_FALSE(CRunPictures::IsRunPicture(name)) << name;
}

TEST(RunPictures, ClearingRemovesOnlyTheRunsPicturesOfAnEarlierRun) {
  char tmpl[] = "/tmp/kv-run-pictures-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  auto write = [&](const std::string& name) { std::ofstream(dir / name) << "x"; };
  // An earlier run's pictures, with a longer report than the next run's.
  for (const char* n : {"instrument_tab.png", "tour_list.png", "mode_report.png", "mode_report_2.png",
                        "mode_report_3.png"})
    write(n);
  // What the folder holds besides: the user's own files, names like the
  // run's with another ending, and a folder and a link of a run's name.
  for (const char* n : {"holiday.png", "tour_list.jpg", "tour_list.png.bak", "mode_report_1.png", "notes.txt"})
    write(n);
  fs::create_directory(dir / "settings.png");
  std::ofstream(dir / "settings.png" / "inside.png") << "x";
  fs::create_directory(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "kept.png") << "x";
  fs::create_symlink(dir / "elsewhere" / "kept.png", dir / "fuel_tab.png");

  const std::vector<std::string> removed = CRunPictures::ClearEarlier(dir);
  EXPECT_EQ(removed, (std::vector<std::string>{"instrument_tab.png", "mode_report.png", "mode_report_2.png",
                                               "mode_report_3.png", "tour_list.png"}));
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"holiday.png", "tour_list.jpg", "tour_list.png.bak", "mode_report_1.png",
                                         "notes.txt", "settings.png", "elsewhere", "fuel_tab.png"}));
  EXPECT_TRUE(fs::exists(dir / "settings.png" / "inside.png"));
  EXPECT_TRUE(fs::exists(dir / "elsewhere" / "kept.png"));

  // A second clearing finds nothing of a run left; a missing folder is no fault.
  EXPECT_TRUE(CRunPictures::ClearEarlier(dir).empty());
  EXPECT_TRUE(CRunPictures::ClearEarlier(dir / "absent").empty());
  fs::remove_all(dir);
}

}  // namespace
