// DEZUVDriveRecordCurInfo.h - the running totals of the drive-record manager:
// of the current tour, or accumulated since the last reset.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLDRRecords.h"

class DEZUVDriveRecordCurInfo {
public:
  DEZUVDriveRecordCurInfo() = default;
  void clear() { *this = DEZUVDriveRecordCurInfo(); }

  DEZUVDate beginTime;  // start of the counting; 0 in the record is 1970
  int driveDistance = 0;
  int driveTime = 0;
  int idlingTime = 0;
  float idlingFuel = 0;
  float driveFuel = 0;
  float idlingFuelSpend = 0;
  float driveFuelSpend = 0;
};

void DEZUVDriveRecordCurInfoFromRecord(const tagOLDRTourSummary_t& record, DEZUVDriveRecordCurInfo& target);
