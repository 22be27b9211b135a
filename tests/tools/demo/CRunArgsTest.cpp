// The numbers every run's command line takes, read one way: plain digits,
// with at most one '.' where a fraction is allowed, inside the option's range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tools/demo/CRunArgs.h"

namespace fs = std::filesystem;

namespace {

// Seconds must agree with WholeNumber over 1 to 86400 on each row. The value -1 can mean refusal
// because the range starts at 1.
TEST(RunArgs, AWholeNumberIsPlainDigitsInsideItsRange) {
  // "007" is 7: leading zeros are allowed and do not make it octal. The 23-digit number does not
  // fit a 64-bit long, and 4294967297 would become 1 in 32 bits; both must be refused, not
  // wrapped.
  const struct {
    const char* given;
    long value;  // -1: refused
  } rows[] = {
      {"1", 1},         {"7", 7},        {"007", 7},  {"86400", 86400}, {"0", -1},   {"86401", -1}, {"-3", -1},
      {"+3", -1},       {"", -1},        {" 3", -1},  {"3 ", -1},       {"3x", -1},  {"1.5", -1},   {"1e1", -1},
      {"0x10", -1},     {"abc", -1},     {"99999999999999999999999", -1},  {"4294967297", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("'") + row.given + "'");
    EXPECT_EQ(CRunArgs::WholeNumber(row.given, 1, 86400), row.value);
    EXPECT_EQ(CRunArgs::Seconds(row.given), row.value);
  }
}

TEST(RunArgs, ADecimalNumberIsDigitsWithAtMostOneDotInsideItsRange) {
  // A dot may stand first or last, as in ".5" and "2.", but "." alone has no digit. 0.49 and 4.01
  // lie just outside the range.
  const struct {
    const char* given;
    double value;  // -1: refused
  } rows[] = {
      {"0.5", 0.5}, {"4", 4},      {"1.25", 1.25}, {"2.", 2},     {".5", 0.5},   {"02", 2},      {"0.49", -1},
      {"4.01", -1}, {"0x1", -1},   {"1e0", -1},    {"1E0", -1},   {"0x1p0", -1}, {"inf", -1},    {"nan", -1},
      {"-1", -1},   {"+1", -1},    {"", -1},       {".", -1},     {"1.5.1", -1}, {" 1", -1},     {"1 ", -1},
      {"1,5", -1},  {"1.5x", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("'") + row.given + "'");
    // Starts at the table's refusal mark, so for a refused row the comparison below shows that
    // Decimal did not write to it.
    double value = -1;
    EXPECT_EQ(CRunArgs::Decimal(row.given, 0.5, 4, &value), row.value >= 0);
    EXPECT_EQ(value, row.value) << "a refused text leaves the value as it was";
  }
}

TEST(RunArgs, AFolderToWriteIntoIsAFolderOrIsMadeAtOnce) {
  // A writable array, because mkdtemp puts the final name in place of the X's.
  char tmpl[] = "/tmp/kv-run-args-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  std::ofstream(dir / "file") << "x";
  // An empty text means no refusal, here for a folder that already exists.
  EXPECT_EQ(CRunArgs::MakeFolderRefusal("--out", dir.string()), "");
  // Neither level exists yet, so both have to be made.
  EXPECT_EQ(CRunArgs::MakeFolderRefusal("--out", (dir / "new" / "deeper").string()), "");
  EXPECT_TRUE(fs::is_directory(dir / "new" / "deeper"));
  EXPECT_EQ(CRunArgs::MakeFolderRefusal("--out", (dir / "file").string()),
            "--out '" + (dir / "file").string() + "' is a file, not a folder");
  // A plain file stands where the parent folder should be, so making the folder fails. Only the
  // start of the text and "cannot be made" are checked, not the full wording.
  EXPECT_EQ(CRunArgs::MakeFolderRefusal("--out", (dir / "file" / "sub").string()).rfind("--out '", 0), 0u);
  EXPECT_NE(CRunArgs::MakeFolderRefusal("--out", (dir / "file" / "sub").string()).find("cannot be made"),
            std::string::npos);
  EXPECT_EQ(CRunArgs::MakeFolderRefusal("--out", ""), "--out '' is no folder");
  EXPECT_EQ(CRunArgs::FileRefusal("data pack", (dir / "file").string()), "");
  // A path that exists but is a folder gets the reason added; a path with nothing there gets the
  // plain sentence.
  EXPECT_EQ(CRunArgs::FileRefusal("data pack", dir.string()), "no data pack at " + dir.string() + ": it is not a file");
  EXPECT_EQ(CRunArgs::FileRefusal("data pack", (dir / "none").string()), "no data pack at " + (dir / "none").string());
  fs::remove_all(dir);
}

}  // namespace
