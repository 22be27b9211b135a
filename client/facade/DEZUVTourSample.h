// DEZUVTourSample.h - one tour of a vehicle with its totals: distances in
// metres, durations in seconds, fuel in litres.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "core/samples/TourSample.h"
#include "online/core/net/OLCBNRecords.h"

class DEZUVTourSample {
public:
  DEZUVTourSample() = default;
  void clear() { *this = DEZUVTourSample(); }

  _DEZUVUuid_t tourId{};
  DEZUVDate beginTime;
  DEZUVDate endTime;
  _DEZUVShapePoint_t beginPos{};
  _DEZUVShapePoint_t endPos{};
  _DEZUVShapePoint_t leftTopPos{};      // smallest x with largest y of the track
  _DEZUVShapePoint_t rightBottomPos{};  // largest x with smallest y
  int driveDistance = 0;
  int driveTime = 0;
  int idlingTime = 0;
  int heartingTime = 0;  // engine warm-up
  float idlingFuel = 0;
  float driveFuel = 0;
  int urgentAcceCnt = 0;
  int urgentDeceCnt = 0;
  int fuelCalcKind = 0;
  int fuelKind = 0;
  float vehicleED = 0;  // engine displacement, litres
  float fuelPrice = 0;
  // The fuel figures are no estimate: the formula needed the engine size and
  // the vehicle had none when the tour was recorded.
  bool noEngineSize = false;
};

// The core's tour record (a meter's tours) and the cloud search's record
// share one layout.
void DEZUVTourSampleFromRecord(const Obd2Core::tagTourSample_t& record, DEZUVTourSample& target);
void DEZUVTourSampleFromRecord(const tagOLCBNTourInfo_t& record, DEZUVTourSample& target);
