// ARDateHelper.h - the two date forms of the cloud service: ISO texts with
// milliseconds in UTC ("2015-03-01T08:05:09.120Z") in models, paths and
// queries, and the HTTP date of an answer's "Date" header.
#pragma once

#include <optional>
#include <string>

#include "client/cloud/ARDate.h"

class CHttpResponse;

class ARDateHelper {
 public:
  ARDateHelper() = delete;

  // None for an empty text or one that is not exactly of the form
  // yyyy-MM-dd'T'HH:mm:ss.SSS'Z' with a valid date and time.
  static std::optional<ARDate> DateWithISODateInMsecString(const std::string& text);
  static std::string ISODateInMsecStringWithDate(const ARDate& date);
  // The "Date" header ("Sun, 01 Mar 2015 08:05:09 GMT"); none when missing,
  // empty or not of that form.
  static std::optional<ARDate> DateFromHTTPURLResponse(const CHttpResponse* response);
  static std::optional<ARDate> DateWithHTTPDateString(const std::string& text);

  // Calendar helpers in UTC.
  static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d);
  static void CivilFromDays(int64_t days, int64_t* y, unsigned* m, unsigned* d);
};
