/*
 * Turns a tour record of the core or of the cloud search into the facade's tour object. The cloud
 * form is copied bytewise into a core record and then takes the same conversion, so the fields are
 * mapped in one place.
 */
#include "client/facade/DEZUVTourSample.h"

#include <cstddef>

#include "client/facade/DEZUVConvert.h"

// The bytewise copy below relies on these: a different size, or a shift at one of the three
// offsets, stops the build.
static_assert(sizeof(tagOLCBNTourInfo_t) == sizeof(Obd2Core::tagTourSample_t));
static_assert(offsetof(tagOLCBNTourInfo_t, travelDistance) == offsetof(Obd2Core::tagTourSample_t, nDriveDistance));
static_assert(offsetof(tagOLCBNTourInfo_t, idleFuel) == offsetof(Obd2Core::tagTourSample_t, fIdleFuel));
static_assert(offsetof(tagOLCBNTourInfo_t, fuelPrice) == offsetof(Obd2Core::tagTourSample_t, fFuelPrice));

void DEZUVTourSampleFromRecord(const Obd2Core::tagTourSample_t& record, DEZUVTourSample& target) {
  // Clearing first means that nothing of an earlier tour stays in a reused target.
  target.clear();
  target.tourId = DEZUVUuidFromRecord(record.uuid);
  target.beginTime = DEZUVDateFromRecord(record.nBeginTime);
  target.endTime = DEZUVDateFromRecord(record.nEndTime);
  target.beginPos = DEZUVShapePointFromRecord(record.stBeginPos);
  target.endPos = DEZUVShapePointFromRecord(record.stEndPos);
  target.leftTopPos = DEZUVShapePointFromRecord(record.stLeftTop);
  target.rightBottomPos = DEZUVShapePointFromRecord(record.stRightBottom);
  target.driveDistance = record.nDriveDistance;
  target.driveTime = record.nDriveTime;
  target.idlingTime = record.nIdleTime;
  target.heartingTime = record.nHeartTime;
  target.idlingFuel = record.fIdleFuel;
  target.driveFuel = record.fDriveFuel;
  target.urgentAcceCnt = record.nUrgentAccCount;
  target.urgentDeceCnt = record.nUrgentDecCount;
  target.fuelCalcKind = record.nFuelCalcKind;
  target.fuelKind = record.nFuelKind;
  target.vehicleED = record.fDisplacement;
  target.fuelPrice = record.fFuelPrice;
  // The sense is reversed: a 0 from the core sets the flag.
  target.noEngineSize = Obd2Core::TourSampleHasFuelEstimate(record) == 0;
}

void DEZUVTourSampleFromRecord(const tagOLCBNTourInfo_t& record, DEZUVTourSample& target) {
  Obd2Core::tagTourSample_t same;
  // Copying the bytes avoids reading one struct type through a pointer to another, which the
  // language does not allow.
  std::memcpy(&same, &record, sizeof(same));
  DEZUVTourSampleFromRecord(same, target);
}
