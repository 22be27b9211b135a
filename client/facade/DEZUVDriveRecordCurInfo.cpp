/*
 * Resets the running totals and refills them from a tour summary record; the begin time is
 * converted, the other numbers are copied unscaled, and the record's two costs become the spend
 * fields.
 */
#include "client/facade/DEZUVDriveRecordCurInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDriveRecordCurInfoFromRecord(const tagOLDRTourSummary_t& record, DEZUVDriveRecordCurInfo& target) {
  target.clear();
  target.beginTime = DEZUVDateFromRecord(record.beginTime);
  target.driveDistance = record.driveDistance;
  target.driveTime = record.driveTime;
  target.idlingTime = record.idlingTime;
  target.idlingFuel = record.idlingFuel;
  target.driveFuel = record.driveFuel;
  target.idlingFuelSpend = record.idlingFuelCost;
  target.driveFuelSpend = record.driveFuelCost;
}
