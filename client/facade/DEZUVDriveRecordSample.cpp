/*
 * Turns one sample record of the core into the facade's sample: the target is reset, dates and
 * corner points go through the shared converters, and the packed hour bits are spread into an
 * array.
 */
#include "client/facade/DEZUVDriveRecordSample.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDriveRecordSampleFromRecord(const Obd2Core::tagVDRSampleItem_t& record, DEZUVDriveRecordSample& target) {
  target.clear();
  target.beginTime = DEZUVDateFromRecord(record.beginTime);
  target.endTime = DEZUVDateFromRecord(record.endTime);
  target.driveDistance = record.driveDistance;
  target.driveTime = record.driveTime;
  target.idlingTime = record.idlingTime;
  target.idlingFuel = record.idlingFuel;
  target.driveFuel = record.driveFuel;
  target.idlingFuelSpend = record.idlingFuelSpend;
  target.driveFuelSpend = record.driveFuelSpend;
  target.leftTopPos = DEZUVShapePointFromRecord(record.leftTopPos);
  target.rightBottomPos = DEZUVShapePointFromRecord(record.rightBottomPos);
  target.urgentAcceCnt = record.urgentAcceCnt;
  target.urgentDeceCnt = record.urgentDeceCnt;
  target.tiredDriveCnt = record.tiredDriveCnt;
  target.idlingLongCnt = record.idlingLongCnt;
  // Hour 0 is the highest bit of the first byte, hour 23 the lowest of the third.
  for (int h = 0; h < 24; ++h) {
    // h / 8 picks the byte and 7 - h % 8 the shift: hour 10 reads byte 1 shifted right by 5, and &
    // 1 leaves 0 or 1.
    target.driveHour[h] = (record.driveHour[h / 8] >> (7 - h % 8)) & 1;
  }
}
