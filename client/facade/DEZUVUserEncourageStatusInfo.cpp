/*
 * Fills the facade's score status from the online record, flattening nothing but the flag and
 * converting the bonus records one by one into objects.
 */
#include "client/facade/DEZUVUserEncourageStatusInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVUserEncourageStatusInfo::clear() { *this = DEZUVUserEncourageStatusInfo(); }

void DEZUVUserEncourageStatusInfoFromRecord(const tagOLUserEncourageStatusInfo_t& record,
                                            DEZUVUserEncourageStatusInfo& status) {
  status.clear();
  status.isUpLevel = DEZUVFlagFromRecord(record.isUpLevel);
  status.level = record.level;
  status.score = record.score;
  status.driveDist = record.driveDist;
  status.driveTime = record.driveTime;
  // A null array counts as empty whatever its recordCount says, so the lambda below never indexes
  // a null pointer.
  const int64_t count = record.records != nullptr ? record.recordCount : 0;
  status.encourageRecords = DEZUVArrayFromRecords<OLIOSOLUserScoreEncourageRecord>(
      count, [&](size_t i, OLIOSOLUserScoreEncourageRecord& bonus) {
        OLIOSOLUserScoreEncourageRecordFromRecord(record.records[i], bonus);
      });
}
