/*
 * Turns the command line into option fields, or into one sentence saying why it was refused. Parse
 * walks argv once from left to right and stores values as it goes, so a refusal leaves the earlier
 * options set. A repeated value option overwrites the earlier one, except --codes, which appends.
 * Trouble codes go through ParseTroubleCodes to ParseTroubleCode, one comma-separated piece at a
 * time.
 */
#include "tools/demo/CAppOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ui/WindowFit.h"
#include "tools/demo/CRunArgs.h"

void CAppOptions::Usage(FILE* out) {
  fprintf(out,
          "usage: kestrovane-app [--window [--scale S]|--headless] [--seconds N] [--out DIR] [--pack FILE] "
          "[--keep] [--codes LIST] [--transmission-first]\n");
}

// The letter's place in "PCBU" fills bits 15-14 and the first digit bits 13-12. B1A2F: B is 2,
// giving 0x8000, the 1 adds 0x1000 and the hex digits 0xA2F, together 0x9A2F. Lower-case letters
// are refused.
int CAppOptions::ParseTroubleCode(const std::string& text) {
  static const char kSystems[] = "PCBU";
  const char* system = text.empty() ? nullptr : std::strchr(kSystems, text[0]);
  // The length is tested first, so text[1] is read only when there are five characters.
  if (text.size() != 5 || system == nullptr || text[1] < '0' || text[1] > '3') return -1;
  int code = static_cast<int>(system - kSystems) << 14 | (text[1] - '0') << 12;
  for (size_t i = 2; i < 5; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return -1;
    code |= digit << (4 * (4 - static_cast<int>(i)));
  }
  return code;
}

bool CAppOptions::ParseTroubleCodes(const std::string& list, std::vector<uint16_t>* codes) {
  size_t from = 0;
  // The <= lets an empty last piece be seen: "P0031," leaves from at 6, the list's size, and the
  // empty piece is refused. Without a further comma, from ends at size + 1 and stops the loop.
  while (from <= list.size()) {
    const size_t comma = std::min(list.find(',', from), list.size());
    const int code = ParseTroubleCode(list.substr(from, comma - from));
    if (code < 0) return false;
    // Codes ahead of a bad one stay in the vector although the call returns false.
    codes->push_back(static_cast<uint16_t>(code));
    from = comma + 1;
  }
  return !codes->empty();
}

std::string CAppOptions::Parse(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--window") {
      window = true;
    } else if (arg == "--headless") {
      window = false;
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--seconds" && hasValue) {
      seconds = CRunArgs::Seconds(argv[++i]);
      if (seconds < 0) return CRunArgs::SecondsRefusal(argv[i]);
    } else if (arg == "--scale" && hasValue) {
      // The headless pictures stay at the phone's own scale, whatever this says.
      const char* text = argv[++i];
      if (!CRunArgs::Decimal(text, ui::WindowFit::kMinScale, ui::WindowFit::kMaxScale, &scale)) {
        char why[160];
        std::snprintf(why, sizeof(why), "--scale takes pixels a point from %g to %g, not '", ui::WindowFit::kMinScale,
                      ui::WindowFit::kMaxScale);
        return why + std::string(text) + "'";
      }
    } else if (arg == "--out" && hasValue) {
      // Whether it is a folder is for the program to see, before it starts.
      out = argv[++i];
      if (out.empty()) return "--out takes a folder, not ''";
    } else if (arg == "--pack" && hasValue) {
      pack = argv[++i];
    } else if (arg == "--codes" && hasValue) {
      if (!ParseTroubleCodes(argv[++i], &codes)) {
        return "'" + std::string(argv[i]) + "' is not a list of trouble codes (P0031,P20EE ...)";
      }
    } else if (arg == "--transmission-first") {
      transmissionFirst = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
      return "";
    } else if (arg == "--seconds") {
      // Reached only when the option is the last argument, since the branch above takes it
      // whenever something follows.
      return CRunArgs::SecondsNeedValue();
    } else if (arg == "--scale") {
      char takes[96];
      std::snprintf(takes, sizeof(takes), "pixels a point from %g to %g", ui::WindowFit::kMinScale,
                    ui::WindowFit::kMaxScale);
      return CRunArgs::NeedsValue(arg, takes);
    } else if (arg == "--out") {
      return CRunArgs::NeedsValue(arg, "a folder");
    } else if (arg == "--pack") {
      return CRunArgs::NeedsValue(arg, "a data pack file");
    } else if (arg == "--codes") {
      return CRunArgs::NeedsValue(arg, "a list of trouble codes (P0031,P20EE ...)");
    } else {
      return "unexpected argument '" + arg + "'";
    }
  }
  return "";
}
