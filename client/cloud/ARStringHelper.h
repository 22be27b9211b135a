// ARStringHelper.h - the text conversions of paths, queries and bodies.
#pragma once

#include <optional>
#include <string>

class ARStringHelper {
 public:
  ARStringHelper() = delete;

  // Empty stays empty; otherwise the MD5 digest of the UTF-8 bytes as 32
  // lower-case hexadecimal digits.
  static std::string StringByMD5String(const std::string& text);
  // Every CR, with an LF that follows it, becomes one LF.
  static std::string StringByReplacingNewLineCharsInString(const std::string& text);
  // Percent-escapes (UTF-8, upper-case hex) everything but letters, digits,
  // '-', '.' and '_': identifiers and dates go into paths and queries so.
  static std::string StringByURLEncodingString(const std::string& text);
  // Replaces percent escapes; none when an escape is malformed.
  static std::optional<std::string> StringByURLDecodingString(const std::string& text);
};
