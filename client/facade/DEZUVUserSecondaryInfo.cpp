/*
 * Converts the user's profile to and from the flat record, resetting the target first in either
 * direction. The two dates pass through a pair of helpers that turn a moment into a local calendar
 * day number and back, so the time of day is lost on a round trip.
 */
#include "client/facade/DEZUVUserSecondaryInfo.h"

#include <cmath>
#include <ctime>

#include "client/facade/DEZUVConvert.h"

void DEZUVUserSecondaryInfo::clear() { *this = DEZUVUserSecondaryInfo(); }

int64_t DEZUVDayNumberFromDate(const DEZUVDate& date) {
  if (!date || !std::isfinite(*date)) return 0;
  // Floor, not a cut toward zero: a moment before 1970 belongs to its own day.
  const double whole = std::floor(*date);
  // Keeps the cast to time_t defined, since converting a double beyond the integer's range is
  // undefined behaviour; such dates count as no day.
  if (whole < -1e15 || whole > 1e15) return 0;
  const time_t t = static_cast<time_t>(whole);
  struct tm local = {};
  if (localtime_r(&t, &local) == nullptr) return 0;
  // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 (124, 2, 5) gives 20240305.
  return (static_cast<int64_t>(local.tm_year) + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

DEZUVDate DEZUVDateFromDayNumber(int64_t day) {
  // A stored 0 means the user gave no day.
  if (day <= 0 || day > 99991231) return std::nullopt;
  _tagSysDateTime_t dt = {};
  // 20240305 splits into 2024, then 305 / 100 = 3, then 5.
  dt.year = static_cast<int32_t>(day / 10000);
  dt.month = static_cast<int32_t>((day % 10000) / 100);
  dt.day = static_cast<int32_t>(day % 100);
  // Numbers below 10000, such as 305, carry no year.
  if (dt.year == 0) return std::nullopt;
  return static_cast<double>(SysDateTimeToTime(&dt));
}

void DEZUVUserSecondaryInfoToRecord(const DEZUVUserSecondaryInfo* info, tagOLUserSecondaryInfo_t& record) {
  DEZUVZeroRecord(&record);
  if (info == nullptr) return;
  DEZUVTextToRecord(info->nickName, record.nickName);
  DEZUVTextToRecord(info->email, record.email);
  DEZUVTextToRecord(info->tel, record.tel);
  record.sexType = info->sexType;
  record.birth = DEZUVDayNumberFromDate(info->birth);
  record.recvDriveCardTime = DEZUVDayNumberFromDate(info->recvDriveCardTime);
  record.maintainAwoked = DEZUVFlagToRecord(info->maintainAwoked);
  DEZUVPathToRecord(info->portraitFilePath, record.portraitFilePath);
}

void DEZUVUserSecondaryInfoFromRecord(const tagOLUserSecondaryInfo_t& record, DEZUVUserSecondaryInfo& info) {
  info.clear();
  info.nickName = DEZUVTextFromRecord(record.nickName);
  info.email = DEZUVTextFromRecord(record.email);
  info.tel = DEZUVTextFromRecord(record.tel);
  info.sexType = record.sexType;
  info.birth = DEZUVDateFromDayNumber(record.birth);
  info.recvDriveCardTime = DEZUVDateFromDayNumber(record.recvDriveCardTime);
  info.maintainAwoked = DEZUVFlagFromRecord(record.maintainAwoked);
  info.portraitFilePath = DEZUVPathFromRecord(record.portraitFilePath);
}
