/*
 * Joins a page position and a period into query text; only the dates are escaped, since decimal
 * integers need none.
 */
#include "client/cloud/OBDQueryPath.h"

#include "client/cloud/ARDateHelper.h"
#include "client/cloud/ARStringHelper.h"

std::string OBDQueryPath::PageQuery(int32_t offset, int32_t limit, const ARDate& start, const ARDate& end) {
  // The text begins with "?", so append it to a path without a query.
  return "?offset=" + std::to_string(offset) + "&limit=" + std::to_string(limit) +
         "&start=" + ARStringHelper::StringByURLEncodingString(ARDateHelper::ISODateInMsecStringWithDate(start)) +
         "&end=" + ARStringHelper::StringByURLEncodingString(ARDateHelper::ISODateInMsecStringWithDate(end));
}
