// DEZUVUserSecondaryInfo.h - the user's profile. The two dates are calendar
// days: the record keeps them as year x 10000 + month x 100 + day.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLUserInfoRecords.h"

class DEZUVUserSecondaryInfo {
public:
  DEZUVText nickName;  // at most 63 UTF-16 units reach the record
  DEZUVText email;     // at most 31
  DEZUVText tel;       // at most 31
  int sexType = 0;     // as the service codes it
  DEZUVDate birth;
  DEZUVDate recvDriveCardTime;  // the day the driving licence was received
  bool maintainAwoked = true;   // the user wants maintenance reminders
  DEZUVText portraitFilePath;

  // Room of the texts, in UTF-16 units.
  static constexpr size_t kNickNameUnits = DEZUVTextRoom<decltype(tagOLUserSecondaryInfo_t::nickName)>;
  static constexpr size_t kEmailUnits = DEZUVTextRoom<decltype(tagOLUserSecondaryInfo_t::email)>;
  static constexpr size_t kTelUnits = DEZUVTextRoom<decltype(tagOLUserSecondaryInfo_t::tel)>;

  // Back to the defaults: reminders on, everything else empty.
  void clear();
};

// The day of a date in the phone's calendar and time zone as yyyymmdd; 0 for nil.
int64_t DEZUVDayNumberFromDate(const DEZUVDate& date);
// Local 00:00:00 of a yyyymmdd day; nil for 0 (no day) and for numbers that
// are no day of the years 1 to 9999.
DEZUVDate DEZUVDateFromDayNumber(int64_t day);

void DEZUVUserSecondaryInfoToRecord(const DEZUVUserSecondaryInfo* info, tagOLUserSecondaryInfo_t& record);
void DEZUVUserSecondaryInfoFromRecord(const tagOLUserSecondaryInfo_t& record, DEZUVUserSecondaryInfo& info);
