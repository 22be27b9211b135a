// OLIOSOLUserScoreEncourageRecord.h - one score bonus of a score report.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/net/OLCBNRecords.h"

class OLIOSOLUserScoreEncourageRecord {
public:
  int addScore = 0;
  DEZUVText title;  // what the bonus was for

  void clear();
};

void OLIOSOLUserScoreEncourageRecordFromRecord(const tagOLUserScoreEncourageRecord_t& record,
                                               OLIOSOLUserScoreEncourageRecord& bonus);
