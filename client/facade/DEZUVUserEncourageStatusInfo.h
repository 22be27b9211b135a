// DEZUVUserEncourageStatusInfo.h - the user's score status, as the login and
// score events report it.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "client/facade/OLIOSOLUserScoreEncourageRecord.h"
#include "online/core/net/OLCBNRecords.h"

class DEZUVUserEncourageStatusInfo {
public:
  bool isUpLevel = false;  // the user has just reached a higher level
  int level = 0;
  int score = 0;
  int driveDist = 0;  // metres
  int driveTime = 0;  // seconds
  DEZUVArray<OLIOSOLUserScoreEncourageRecord> encourageRecords;  // in record order

  void clear();
};

// Clears; the five numbers, then one bonus per record for the record count
// (an empty array for a count of 0 or less, or when the record has none).
void DEZUVUserEncourageStatusInfoFromRecord(const tagOLUserEncourageStatusInfo_t& record,
                                            DEZUVUserEncourageStatusInfo& status);
