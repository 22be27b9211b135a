#include "tools/demo/CAppOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/WindowFit.h"

void CAppOptions::Usage(FILE* out) {
  fprintf(out,
          "usage: kestrovane-app [--window [--seconds N] [--scale S]|--headless] [--out DIR] [--pack FILE] "
          "[--keep] [--codes LIST] [--transmission-first]\n");
}

int CAppOptions::ParseTroubleCode(const std::string& text) {
  static const char kSystems[] = "PCBU";
  const char* system = text.empty() ? nullptr : std::strchr(kSystems, text[0]);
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
  while (from <= list.size()) {
    const size_t comma = std::min(list.find(',', from), list.size());
    const int code = ParseTroubleCode(list.substr(from, comma - from));
    if (code < 0) return false;
    codes->push_back(static_cast<uint16_t>(code));
    from = comma + 1;
  }
  return !codes->empty();
}

int CAppOptions::ParseSeconds(const std::string& text) {
  // Digits only: no sign, no fraction, no spaces, nothing after them.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return v >= 1 && v <= kMaxSeconds ? static_cast<int>(v) : -1;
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
      seconds = ParseSeconds(argv[++i]);
      if (seconds < 0) {
        char why[160];
        std::snprintf(why, sizeof(why), "--seconds takes a whole number of seconds from 1 to %d, not '", kMaxSeconds);
        return why + std::string(argv[i]) + "'";
      }
    } else if (arg == "--scale" && hasValue) {
      // The headless pictures stay at the phone's own scale, whatever this says.
      char* end = nullptr;
      const char* text = argv[++i];
      scale = std::strtod(text, &end);
      if (end == text || *end != '\0' || !(scale >= ui::WindowFit::kMinScale && scale <= ui::WindowFit::kMaxScale)) {
        char why[160];
        std::snprintf(why, sizeof(why), "--scale takes pixels a point from %g to %g, not '", ui::WindowFit::kMinScale,
                      ui::WindowFit::kMaxScale);
        return why + std::string(text) + "'";
      }
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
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
    } else {
      return "unexpected argument '" + arg + "'";
    }
  }
  return "";
}
