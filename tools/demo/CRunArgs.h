#pragma once
// The values the runs' command lines take, read one way in every program
// (kestrovane-app, kestrovane-demo and the core's demo): a number is plain
// digits, with at most one '.' where a fraction is allowed; no sign, no
// exponent, no hex, no spaces, nothing after it. A refusal names the option,
// what it takes and what was given; the program then ends with exit code 2
// before it starts anything.
#include <string>

class CRunArgs {
 public:
  // The longest --seconds: a day.
  static constexpr int kMaxSeconds = 86400;

  // A whole number from `least` to `most`, or -1.
  static long WholeNumber(const std::string& text, long least, long most);
  // A plain decimal number from `least` to `most`; false (value untouched)
  // when the text is no such number.
  static bool Decimal(const std::string& text, double least, double most, double* value);

  // --seconds: a whole number of seconds from 1 to kMaxSeconds, or -1.
  static int Seconds(const std::string& text);
  static std::string SecondsRefusal(const std::string& given);
  // An option that takes a value given as the last word, without one: the
  // option, that it needs a value, and what it takes.
  static std::string NeedsValue(const std::string& option, const std::string& takes);
  static std::string SecondsNeedValue();

  // A folder a run writes into: "" when it is one or can be made (a missing
  // one is made here, so that a run never finds out late that it cannot),
  // else why not.
  static std::string MakeFolderRefusal(const std::string& what, const std::string& path);
  // A file a run reads (a data pack): "" when it is a plain file, else why not.
  static std::string FileRefusal(const std::string& what, const std::string& path);
};
