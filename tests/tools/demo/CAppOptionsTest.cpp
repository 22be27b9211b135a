// The app's command line: each option taken as given, and each value it
// cannot use refused with the option's name, what it takes and what was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/demo/CAppOptions.h"

namespace {

// The options after parsing, with the refusal text beside them; an empty text means the command
// line was accepted.
struct Parsed {
  CAppOptions options;
  std::string refused;
};

// Takes the list by value so that the program name can go in front, where main's argv has it; a
// test then names only the options.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "kestrovane-app");
  Parsed p;
  p.refused = p.options.Parse(static_cast<int>(args.size()), args.data());
  return p;
}

TEST(AppOptions, SecondsTakeAWholeNumberFromOneToADayAndRefuseTheRest) {
  // 86400 is 24 * 60 * 60, with 86401 just past it. 4294967297 is 2^32 + 1 and would pass as 1 if
  // it were cut to 32 bits.
  const struct {
    const char* given;
    int seconds;  // -1: refused
  } rows[] = {
      {"1", 1},      {"30", 30},     {"86400", 86400}, {"0", -1},   {"-3", -1},     {"abc", -1},
      {"", -1},      {"1.5", -1},    {"3x", -1},       {" 3", -1},  {"+3", -1},     {"86401", -1},
      {"99999999999", -1},           {"4294967297", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("--seconds '") + row.given + "'");
    const Parsed p = Parse({"--window", "--seconds", row.given});
    if (row.seconds < 0) {
      // Malformed and out-of-range values get the same sentence, with the given text quoted
      // unchanged; an empty value shows as ''.
      EXPECT_EQ(p.refused, std::string("--seconds takes a whole number of seconds from 1 to 86400, not '") +
                               row.given + "'");
    } else {
      EXPECT_EQ(p.refused, "");
      EXPECT_EQ(p.options.seconds, row.seconds);
    }
  }
}

TEST(AppOptions, ScaleIsRefusedOutsideItsRangeAsBefore) {
  // 1.5, 0.5 and 4 are exact in binary, so comparing with == is sound; the last two are the ends
  // of the range, both allowed.
  EXPECT_EQ(Parse({"--scale", "1.5"}).options.scale, 1.5);
  EXPECT_EQ(Parse({"--scale", "0.5"}).options.scale, 0.5);
  EXPECT_EQ(Parse({"--scale", "4"}).options.scale, 4);
  // Only a plain decimal number: what strtod would also take is refused.
  for (const char* bad : {"abc", "0.4", "4.5", "2x", "", "0x1", "1e0", "0x1p1", "inf", " 2", "+2", "1.5.1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Parse({"--scale", bad}).refused, std::string("--scale takes pixels a point from 0.5 to 4, not '") + bad + "'");
  }
}

TEST(AppOptions, TheOtherOptionsAreTakenAsGiven) {
  const Parsed p = Parse({"--headless", "--out", "/tmp/pics", "--pack", "p.db", "--keep", "--codes", "P0031,C0035",
                           "--transmission-first"});
  EXPECT_EQ(p.refused, "");
  EXPECT_FALSE(p.options.window);
  EXPECT_TRUE(p.options.keep);
  EXPECT_EQ(p.options.out, "/tmp/pics");
  EXPECT_EQ(p.options.pack, "p.db");
  // A code packs into 16 bits with its letter in the top two: P is 00, so P0031 stays 0x0031; C is
  // 01, which adds 0x4000 and makes C0035 0x4035.
  EXPECT_EQ(p.options.codes, (std::vector<uint16_t>{0x0031, 0x4035}));
  EXPECT_EQ(p.options.seconds, 0) << "no --seconds: until the window closes";
  EXPECT_TRUE(p.options.transmissionFirst);
  EXPECT_FALSE(Parse({"--headless"}).options.transmissionFirst);

  EXPECT_TRUE(Parse({"--help"}).options.help);
  // One bad entry refuses the whole list, and the text quotes the list as given, not just X1.
  EXPECT_EQ(Parse({"--codes", "P0031,X1"}).refused, "'P0031,X1' is not a list of trouble codes (P0031,P20EE ...)");
  EXPECT_EQ(Parse({"--frames"}).refused, "unexpected argument '--frames'");
  // An empty value was still given, so the text says "takes"; an option at the end of the line
  // with nothing after it gets "needs a value" below.
  EXPECT_EQ(Parse({"--out", ""}).refused, "--out takes a folder, not ''");
  EXPECT_EQ(Parse({"--headless", "--seconds", "5"}).options.seconds, 5) << "the headless run ends after it too";
  // An option whose value is missing is not taken as given: the refusal says
  // that it needs one, and what it takes.
  EXPECT_EQ(Parse({"--window", "--seconds"}).refused,
            "--seconds needs a value: a whole number of seconds from 1 to 86400");
  EXPECT_EQ(Parse({"--window", "--scale"}).refused, "--scale needs a value: pixels a point from 0.5 to 4");
  EXPECT_EQ(Parse({"--headless", "--out"}).refused, "--out needs a value: a folder");
  EXPECT_EQ(Parse({"--pack"}).refused, "--pack needs a value: a data pack file");
  EXPECT_EQ(Parse({"--codes"}).refused, "--codes needs a value: a list of trouble codes (P0031,P20EE ...)");
}

}  // namespace
