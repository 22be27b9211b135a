/*
 * Converts one score record into the facade's bonus object, resetting it first so that nothing
 * from an earlier record remains.
 */
#include "client/facade/OLIOSOLUserScoreEncourageRecord.h"

#include "client/facade/DEZUVConvert.h"

void OLIOSOLUserScoreEncourageRecord::clear() { *this = OLIOSOLUserScoreEncourageRecord(); }

void OLIOSOLUserScoreEncourageRecordFromRecord(const tagOLUserScoreEncourageRecord_t& record,
                                               OLIOSOLUserScoreEncourageRecord& bonus) {
  bonus.clear();
  // The record's score is stored as addScore, with its value unchanged.
  bonus.addScore = record.score;
  bonus.title = DEZUVTextFromRecord(record.title);
}
