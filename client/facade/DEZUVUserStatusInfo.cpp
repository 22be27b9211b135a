/*
 * Copies the user's statistics one way, from record to object; the numbers pass through without
 * conversion.
 */
#include "client/facade/DEZUVUserStatusInfo.h"

void DEZUVUserStatusInfo::clear() { *this = DEZUVUserStatusInfo(); }

void DEZUVUserStatusInfoFromRecord(const tagOLUserStatInfo_t& record, DEZUVUserStatusInfo& info) {
  info.clear();
  info.level = record.level;
  info.score = record.score;
  info.driveDist = record.driveDist;
  info.driveTime = record.driveTime;
}
