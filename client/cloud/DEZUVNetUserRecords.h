// DEZUVNetUserRecords.h - the account records of the online logic as the
// account models and back: the logon (account name and password), the
// user's secondary information, dates of days and sync times.
#pragma once

#include <cstdint>
#include <optional>

#include "client/cloud/ARDate.h"
#include "client/cloud/OBDLogonModel.h"
#include "client/cloud/OBDOwnerModel.h"
#include "client/cloud/OBDOwnerScoreModel.h"
#include "online/core/net/OLCBNRecords.h"

// Name and password, each read up to its zero (or the end of its array).
OBDLogonModel DEZUVNetLogonInfoToModel(const tagOLCBNUserAccount_t* account);
// Zero-terminated UTF-16 of at most 32 units as a password; none for null.
ARText DEZUVNetPasswordText(const char16_t* password);

// Gender 1 and 2 kept, anything else 0; days only when set (> 0 and a real
// date); texts cut to their arrays less one unit on the way back.
OBDOwnerModel DEZUVNetUserInfoToModel(const tagOLCBNUserInfo_t* info);
void DEZUVNetUserInfoFromModel(const OBDOwnerModel* model, tagOLCBNUserInfo_t* info);

// A day year*10000 + month*100 + day as the instant of its local midnight in
// the platform's calendar; none for 0, a negative value or no real date.
std::optional<ARDate> DEZUVNetDayToDate(int64_t yyyymmdd);
// The local day of the instant as year*10000 + month*100 + day; 0 for none.
int64_t DEZUVNetDayFromDate(const std::optional<ARDate>& date);

// Whole seconds since 1970 of the instant (the earlier second for a
// fraction); 0 for none.
int64_t DEZUVNetWholeSecondsOfDate(const std::optional<ARDate>& date);
// The same within int32.
int32_t DEZUVNetSecondsOfDate(const std::optional<ARDate>& date);
// The score's "st" as such seconds; 0 without a score or without "st".
int32_t DEZUVNetSyncTimeFromModel(const OBDOwnerScoreModel* score);
