// Text, date and number helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "client/cloud/ARDateHelper.h"
#include "client/cloud/ARNumber.h"
#include "client/cloud/ARStringHelper.h"
#include "platform/http/CHttpResponse.h"

// Fixes the exact results of the text, date and number helpers with literal inputs; the tests
// share no state and can run in any order. Input that cannot be converted must yield an empty
// result instead of a guess, and numbers too large for the target type stop at its limit. The
// digest of an empty text is an empty string, not the MD5 of zero bytes.
TEST(ARStringHelper, MD5) {
  EXPECT_EQ(ARStringHelper::StringByMD5String(""), "");
  EXPECT_EQ(ARStringHelper::StringByMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ARStringHelper::StringByMD5String("密码"), "a8105204604a0b11e916f3879aae3b0b");
}

TEST(ARStringHelper, URLEscaping) {
  EXPECT_EQ(ARStringHelper::StringByURLEncodingString("2015-03-01T08:05:09.120Z"), "2015-03-01T08%3A05%3A09.120Z");
  // Only letters, digits, hyphen, dot and underscore stay as they are. Even the tilde is escaped,
  // and a space becomes %20, not a plus sign.
  EXPECT_EQ(ARStringHelper::StringByURLEncodingString(":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`"),
            "%3A%2F%3F%23%5B%5D%40%21%24%20%26%27%28%29%2A%2B%2C%3B%3D%22%3C%3E%25%7B%7D%7C%5C%5E%7E%60");
  EXPECT_EQ(ARStringHelper::StringByURLEncodingString("aZ09-._"), "aZ09-._");
  EXPECT_EQ(ARStringHelper::StringByURLEncodingString("密"), "%E5%AF%86");
  EXPECT_EQ(ARStringHelper::StringByURLEncodingString(""), "");
  EXPECT_EQ(ARStringHelper::StringByURLDecodingString("%E5%AF%86a%2f"), std::string("密a/"));
  // A cut-off or non-hex escape makes the whole decoding fail; no partial text is returned.
  EXPECT_FALSE(ARStringHelper::StringByURLDecodingString("%E"));
  EXPECT_FALSE(ARStringHelper::StringByURLDecodingString("%zz"));
}

TEST(ARStringHelper, NewLines) {
  EXPECT_EQ(ARStringHelper::StringByReplacingNewLineCharsInString("a\r\nb\rc\nd"), "a\nb\nc\nd");
  // A CR followed by LF counts as one break, so the four characters split into CR, CRLF and LF and
  // give three line feeds.
  EXPECT_EQ(ARStringHelper::StringByReplacingNewLineCharsInString("\r\r\n\n"), "\n\n\n");
  EXPECT_EQ(ARStringHelper::StringByReplacingNewLineCharsInString(""), "");
}

TEST(ARDateHelper, ISOWithMilliseconds) {
  auto date = ARDateHelper::DateWithISODateInMsecString("2015-03-01T08:05:09.120Z");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->ms, 1425197109120);
  EXPECT_EQ(ARDateHelper::ISODateInMsecStringWithDate(*date), "2015-03-01T08:05:09.120Z");
  // Times before 1970 must round down: -1 ms is second -1 plus 999 ms, not second 0 with a
  // negative fraction.
  EXPECT_EQ(ARDateHelper::ISODateInMsecStringWithDate(ARDate{-1}), "1969-12-31T23:59:59.999Z");
  // Includes a February 29 in 2015, which is no leap year; the same day in 2016 is accepted below.
  for (const char* bad : {"", "2015-03-01T08:05:09Z", "2015-03-01", "2015-02-29T08:05:09.120Z",
                          "2015-13-01T08:05:09.120Z", "2015-03-01T24:05:09.120Z", "2015-03-01 08:05:09.120Z",
                          "2015-03-01T08:05:09.120+", "2015-03-01T08:05:09.1a0Z"}) {
    EXPECT_FALSE(ARDateHelper::DateWithISODateInMsecString(bad)) << bad;
  }
  EXPECT_TRUE(ARDateHelper::DateWithISODateInMsecString("2016-02-29T23:59:59.999Z"));
}

TEST(ARDateHelper, HTTPDate) {
  CHttpResponse response;
  EXPECT_FALSE(ARDateHelper::DateFromHTTPURLResponse(&response));
  EXPECT_FALSE(ARDateHelper::DateFromHTTPURLResponse(nullptr));
  response.AddHeaderLine("Date: Sun, 01 Mar 2015 08:05:09 GMT");
  auto date = ARDateHelper::DateFromHTTPURLResponse(&response);
  ASSERT_TRUE(date);
  // HTTP dates carry whole seconds, so this is the ISO example above without its 120 ms.
  EXPECT_EQ(date->ms, 1425197109000);
  EXPECT_FALSE(ARDateHelper::DateWithHTTPDateString("Mon, 01 Mar 2015 08:05:09 GMT"));  // wrong week day
  EXPECT_FALSE(ARDateHelper::DateWithHTTPDateString("Sun, 01 Mar 2015 08:05:09 XYZ"));
}

TEST(ARNumber, KindsAndClamping) {
  EXPECT_FALSE(ARNumber());
  EXPECT_FALSE(ARNumber::FromJSON(nlohmann::json("1")));
  EXPECT_EQ(ARNumber::FromJSON(nlohmann::json(true)).IntValue(), 1);
  // Converting an out-of-range double to an integer is undefined in C++, so the limit has to be
  // applied before the cast.
  EXPECT_EQ(ARNumber(1e300).Int64Value(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ARNumber(-1e300).IntValue(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ARNumber(uint64_t{18446744073709551615u}).Int64Value(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ARNumber(int64_t{5000000000}).IntValue(), std::numeric_limits<int32_t>::max());
  EXPECT_DOUBLE_EQ(ARNumber(int32_t{3}).DoubleValue(), 3.0);
  EXPECT_TRUE(ARNumber(0.5).BoolValue());
}
