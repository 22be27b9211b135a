// DEZUVUserStatusInfo.h - the user's statistics.
#pragma once

#include "online/accounts/OLVehicleRecords.h"

// Plain holder of the user's statistics, zero until DEZUVUserStatusInfoFromRecord fills it; no
// function here writes it back.
class DEZUVUserStatusInfo {
public:
  int level = 0;
  int score = 0;
  int driveDist = 0;  // metres
  int driveTime = 0;  // seconds

  void clear();
};

void DEZUVUserStatusInfoFromRecord(const tagOLUserStatInfo_t& record, DEZUVUserStatusInfo& info);
