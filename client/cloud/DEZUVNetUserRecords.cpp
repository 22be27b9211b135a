/*
 * Converts account and user records to service models and back, together with the dates they hold.
 * Days are stored as yyyymmdd numbers and pass through local midnight in both directions, while
 * sync times are whole seconds squeezed into 32 bits. Missing input gives empty models, zeroed
 * records or 0.
 */
#include "client/cloud/DEZUVNetUserRecords.h"

#include <cstring>
#include <ctime>
#include <limits>

#include "client/cloud/DEZUVNetText.h"

namespace {

// Used in both directions, so a value other than 1 or 2 reaches neither side and becomes 0.
int32_t Gender(int64_t value) { return value == 1 || value == 2 ? static_cast<int32_t>(value) : 0; }

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
}  // namespace

ARText DEZUVNetPasswordText(const char16_t* password) {
  if (password == nullptr) return std::nullopt;
  // Reads at most 32 units, so a password that long needs no terminating zero.
  return DEZUVNetTextFromUTF16(password, 32);
}

OBDLogonModel DEZUVNetLogonInfoToModel(const tagOLCBNUserAccount_t* account) {
  OBDLogonModel model;
  if (account == nullptr) return model;
  model.logonName = DEZUVNetFieldText(account->account);
  model.password = DEZUVNetFieldText(account->password);
  return model;
}

std::optional<ARDate> DEZUVNetDayToDate(int64_t yyyymmdd) {
  if (yyyymmdd <= 0) return std::nullopt;
  const int64_t year = yyyymmdd / 10000;
  const int month = static_cast<int>((yyyymmdd % 10000) / 100);
  const int day = static_cast<int>(yyyymmdd % 100);
  // 20240229 splits into 2024, 2 and 29 and passes as a leap day; 20230229 is refused, where
  // mktime would have rolled it over to 1 March. The month is tested first because DaysInMonth
  // indexes its table with it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return std::nullopt;
  }
  struct tm tm = {};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  // Lets mktime work out whether daylight saving applies on that day.
  tm.tm_isdst = -1;
  errno = 0;
  const time_t t = mktime(&tm);
  // -1 is also the valid time one second before 1970, so errno, cleared above, decides whether the
  // call failed.
  if (t == static_cast<time_t>(-1) && errno != 0) return std::nullopt;
  return ARDate{static_cast<int64_t>(t) * 1000};
}

int64_t DEZUVNetDayFromDate(const std::optional<ARDate>& date) {
  if (!date) return 0;
  const time_t t = static_cast<time_t>(DEZUVNetWholeSecondsOfDate(date));
  struct tm tm = {};
  // Uses the same local time zone as mktime above, so a day converted to a date comes back as the
  // same day.
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return (static_cast<int64_t>(tm.tm_year) + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

int64_t DEZUVNetWholeSecondsOfDate(const std::optional<ARDate>& date) {
  if (!date) return 0;
  int64_t seconds = date->ms / 1000;
  // Division truncates towards zero, so negative times are moved down: -1500 ms gives -1 and then
  // -2. Otherwise a time just before a midnight earlier than 1970 would count as the next day.
  if (date->ms % 1000 < 0) --seconds;
  return seconds;
}

int32_t DEZUVNetSecondsOfDate(const std::optional<ARDate>& date) {
  const int64_t seconds = DEZUVNetWholeSecondsOfDate(date);
  // Clamps rather than wraps, so a date beyond January 2038 stays the largest value and does not
  // turn negative.
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (seconds < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(seconds);
}

int32_t DEZUVNetSyncTimeFromModel(const OBDOwnerScoreModel* score) {
  return score != nullptr ? DEZUVNetSecondsOfDate(score->infoSyncTime) : 0;
}

OBDOwnerModel DEZUVNetUserInfoToModel(const tagOLCBNUserInfo_t* info) {
  OBDOwnerModel model;
  if (info == nullptr) return model;
  model.nickname = DEZUVNetFieldText(info->nickname);
  model.email = DEZUVNetFieldText(info->email);
  model.phoneNumber = DEZUVNetFieldText(info->phone);
  model.gender = ARNumber(Gender(info->gender));
  model.birthday = DEZUVNetDayToDate(info->birthday);
  model.drivingLicenceDate = DEZUVNetDayToDate(info->licenceDate);
  model.remindsMaintenance = ARNumber(info->maintainReminder != 0);
  model.avatarID = DEZUVNetFieldText(info->portraitName);
  return model;
}

void DEZUVNetUserInfoFromModel(const OBDOwnerModel* model, tagOLCBNUserInfo_t* info) {
  if (info == nullptr) return;
  // Cleared before the model is tested, so a null model still leaves a defined, empty record.
  memset(info, 0, sizeof(*info));
  if (model == nullptr) return;
  DEZUVNetSetField(model->nickname, info->nickname);
  DEZUVNetSetField(model->email, info->email);
  DEZUVNetSetField(model->phoneNumber, info->phone);
  info->gender = Gender(model->gender.Int64Value());
  info->birthday = DEZUVNetDayFromDate(model->birthday);
  info->licenceDate = DEZUVNetDayFromDate(model->drivingLicenceDate);
  info->maintainReminder = model->remindsMaintenance.BoolValue() ? 1 : 0;
  DEZUVNetSetField(model->avatarID, info->portraitName);
}
