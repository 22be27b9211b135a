#pragma once
// The account's score status as the account requests keep it: a deep copy owned
// by the request, zero (no records) until a successful answer delivers one.
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNRecordHelpers.h"

using COLCBNScoreStatus =
    TOLCBNDeepRecord<tagOLUserEncourageStatusInfo_t, &OLCopyUserEncourageStatusInfo, &OLFreeUserEncourageStatusInfo>;
