/*
 * Checks command-line values and paths before a run uses them. Numbers must pass a digits-only
 * test before from_chars converts them, and the refusal functions build the message to show, where
 * an empty string from a path check means that the path is fine.
 */
#include "tools/demo/CRunArgs.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

long CRunArgs::WholeNumber(const std::string& text, long least, long most) {
  if (!AllDigits(text)) return -1;
  long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A digit string too long for a long passes AllDigits and is caught here by the error code.
  if (ec != std::errc() || end != text.data() + text.size()) return -1;  // too big for a long
  return v >= least && v <= most ? v : -1;
}

bool CRunArgs::Decimal(const std::string& text, double least, double most, double* value) {
  const size_t dot = text.find('.');
  // Only the first dot is taken out: "1.5" becomes "15" and passes, "1.2.3" becomes "12.3" and
  // fails, and a lone "." becomes empty and fails.
  const std::string digits = dot == std::string::npos ? text : text.substr(0, dot) + text.substr(dot + 1);
  // from_chars alone would take "1e0", "inf" or "0x1p0"'s digits; the text
  // must be the plain digits themselves.
  if (!AllDigits(digits)) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !(v >= least && v <= most)) return false;
  *value = v;
  return true;
}

// The cast loses nothing, as the result is -1 or at most kMaxSeconds.
int CRunArgs::Seconds(const std::string& text) { return static_cast<int>(WholeNumber(text, 1, kMaxSeconds)); }

std::string CRunArgs::SecondsRefusal(const std::string& given) {
  char why[160];
  std::snprintf(why, sizeof(why), "--seconds takes a whole number of seconds from 1 to %d, not '", kMaxSeconds);
  // The given text is joined outside the fixed buffer, so its length does not matter.
  return why + given + "'";
}

std::string CRunArgs::NeedsValue(const std::string& option, const std::string& takes) {
  return option + " needs a value: " + takes;
}

std::string CRunArgs::SecondsNeedValue() {
  return NeedsValue("--seconds", "a whole number of seconds from 1 to " + std::to_string(kMaxSeconds));
}

std::string CRunArgs::MakeFolderRefusal(const std::string& what, const std::string& path) {
  const std::string named = what + " '" + path + "'";
  if (path.empty()) return named + " is no folder";
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "";
  // symlink_status looks at the link itself, so a link whose target is gone also counts as
  // existing and is refused here.
  if (fs::exists(fs::symlink_status(path, ec))) return named + " is a file, not a folder";
  fs::create_directories(path, ec);
  // The folder is looked at again, so success rests on it being there and not only on the error
  // code.
  if (ec || !fs::is_directory(path)) return named + " cannot be made" + (ec ? ": " + ec.message() : std::string());
  return "";
}

std::string CRunArgs::FileRefusal(const std::string& what, const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return "";
  return fs::exists(path, ec) ? "no " + what + " at " + path + ": it is not a file" : "no " + what + " at " + path;
}
