#pragma once
// The app's command line (kestrovane-app): what it asks for, or why it is
// refused. A refused value names the option, what it takes and what was
// given; the run then ends with exit code 2 before it starts anything.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CAppOptions {
 public:
  bool window = false;   // starts as whether there is a display
  bool keep = false;
  bool help = false;
  bool transmissionFirst = false;  // the car's transmission ECU answers before its engine
  int seconds = 0;       // 0: until the window is closed, or the headless run's end
  double scale = 0;      // 0: as big as fits the display
  std::string out;
  std::string pack;
  std::vector<uint16_t> codes;

  // Reads argv[1..]; "" when every option was taken, else the refusal
  // (without the program's name). --help stops the reading with help set.
  std::string Parse(int argc, const char* const* argv);

  static void Usage(FILE* out);
  // A trouble code's two bytes from its five characters: the system letter
  // (P C B U) and the first digit (0-3) in the top four bits, then three hex
  // digits (P0133 is 0x0133, C0035 0x4035, P20EE 0x20EE); -1 when not a code.
  static int ParseTroubleCode(const std::string& text);
  // "P0031,P0642" as codes; false when one of them is not a code.
  static bool ParseTroubleCodes(const std::string& list, std::vector<uint16_t>* codes);
};
