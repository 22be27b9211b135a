// DEZUVDriveRecordSample.h - one statistic sample of the drive-record search
// (one day, month or year).
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "core/samples/DriveFuelRecords.h"

class DEZUVDriveRecordSample {
public:
  DEZUVDriveRecordSample() = default;
  void clear() { *this = DEZUVDriveRecordSample(); }

  DEZUVDate beginTime;
  DEZUVDate endTime;
  int driveDistance = 0;
  int driveTime = 0;
  int idlingTime = 0;
  float idlingFuel = 0;
  float driveFuel = 0;
  float idlingFuelSpend = 0;
  float driveFuelSpend = 0;
  _DEZUVShapePoint_t leftTopPos{};
  _DEZUVShapePoint_t rightBottomPos{};
  uint16_t urgentAcceCnt = 0;
  uint16_t urgentDeceCnt = 0;
  uint16_t tiredDriveCnt = 0;
  uint16_t idlingLongCnt = 0;
  // Element h is 1 when the vehicle was driven in hour h of the day.
  uint8_t driveHour[24] = {};
};

void DEZUVDriveRecordSampleFromRecord(const Obd2Core::tagVDRSampleItem_t& record, DEZUVDriveRecordSample& target);
