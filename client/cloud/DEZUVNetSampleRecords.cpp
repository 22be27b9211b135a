/*
 * Converts tour and diagnosis report records to cloud models and back, field by field. Towards the
 * cloud a new model is allocated and plain numbers are wrapped in ARNumber. On the way back the
 * record is zeroed first and optional dates and locations are copied only when present. Dates pass
 * through the two seconds helpers and ids through the UUID text helpers in both directions, so a
 * field added to one direction needs its counterpart in the other.
 */
#include "client/cloud/DEZUVNetSampleRecords.h"

#include <cstring>
#include <limits>

#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUuid.h"

namespace {
OBDLocationModel Location(int32_t longitude, int32_t latitude) {
  OBDLocationModel m;
  m.longitude = ARNumber(longitude);
  m.latitude = ARNumber(latitude);
  return m;
}
float FloatOf(const ARNumber& n) { return static_cast<float>(n.DoubleValue()); }
}  // namespace

// Compares in 64 bits before narrowing, so the cast cannot overflow. For example 1999 ms gives 1,
// -1500 ms gives -1, and 3000000000000 ms is 3000000000 s, past the int32 range, so it gives
// 2147483647.
int32_t DEZUVNetSecondsOfDate(const ARDate& date) {
  const int64_t seconds = date.ms / 1000;  // toward zero
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (seconds < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(seconds);
}

// Widened before multiplying: 1000000000 s times 1000 does not fit in 32 bits. Zero seconds
// becomes a real date at the start of 1970, not an absent one, so a record's unset time is still
// sent as a date.
ARDate DEZUVNetDateOfSeconds(int32_t seconds) { return ARDate{static_cast<int64_t>(seconds) * 1000}; }

std::shared_ptr<OBDSampleModel> DEZUVNetTourInfoToModel(const tagOLCBNTourInfo_t& r) {
  auto m = std::make_shared<OBDSampleModel>();
  m->sampleID = DEZUVNetUuidToString(&r.tourId);
  OBDDateRangeModel range;
  range.start = DEZUVNetDateOfSeconds(r.startTime);
  range.end = DEZUVNetDateOfSeconds(r.endTime);
  m->dateRange = range;
  m->startLocation = Location(r.startLon, r.startLat);
  m->endLocation = Location(r.endLon, r.endLat);
  // Left-top is (west, north) and right-bottom (east, south).
  m->minLocation = Location(r.west, r.south);
  m->maxLocation = Location(r.east, r.north);
  m->travelMileage = ARNumber(r.travelDistance);
  m->travelTime = ARNumber(r.travelTime);
  m->idleTime = ARNumber(r.idleTime);
  m->hotTime = ARNumber(r.hotTime);
  // Widening a float to double is exact; FloatOf narrows it again on the way back.
  m->idleFuelConsumption = ARNumber(static_cast<double>(r.idleFuel));
  m->travelFuelConsumption = ARNumber(static_cast<double>(r.travelFuel));
  m->accelCount = ARNumber(r.accCount);
  m->decelCount = ARNumber(r.decCount);
  m->fuelConsumptionCalcKind = ARNumber(r.fuelCalcKind);
  m->fuelNo = ARNumber(r.fuelGrade);
  m->displacement = ARNumber(static_cast<double>(r.displacement));
  m->fuelPrice = ARNumber(static_cast<double>(r.fuelPrice));
  return m;
}

void DEZUVNetTourInfoFromModel(const OBDSampleModel& m, tagOLCBNTourInfo_t* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof(*r));
  r->tourId = DEZUVNetStringToUuid(m.sampleID.value_or(std::string()));
  if (m.dateRange) {
    if (m.dateRange->start) r->startTime = DEZUVNetSecondsOfDate(*m.dateRange->start);
    if (m.dateRange->end) r->endTime = DEZUVNetSecondsOfDate(*m.dateRange->end);
  }
  if (m.startLocation) {
    r->startLon = m.startLocation->longitude.IntValue();
    r->startLat = m.startLocation->latitude.IntValue();
  }
  if (m.endLocation) {
    r->endLon = m.endLocation->longitude.IntValue();
    r->endLat = m.endLocation->latitude.IntValue();
  }
  // Must mirror DEZUVNetTourInfoToModel: the minimum corner carries west and south, the maximum
  // east and north. Swapping a pair here would change the bounding box on a round trip.
  if (m.minLocation) {
    r->west = m.minLocation->longitude.IntValue();
    r->south = m.minLocation->latitude.IntValue();
  }
  if (m.maxLocation) {
    r->east = m.maxLocation->longitude.IntValue();
    r->north = m.maxLocation->latitude.IntValue();
  }
  r->travelDistance = m.travelMileage.IntValue();
  r->travelTime = m.travelTime.IntValue();
  r->idleTime = m.idleTime.IntValue();
  r->hotTime = m.hotTime.IntValue();
  r->idleFuel = FloatOf(m.idleFuelConsumption);
  r->travelFuel = FloatOf(m.travelFuelConsumption);
  r->accCount = m.accelCount.IntValue();
  r->decCount = m.decelCount.IntValue();
  r->fuelCalcKind = m.fuelConsumptionCalcKind.IntValue();
  r->fuelGrade = m.fuelNo.IntValue();
  r->displacement = FloatOf(m.displacement);
  r->fuelPrice = FloatOf(m.fuelPrice);
}

// Leaves the model's data alone, because the record does not carry the file;
// DEZUVNetUploadDiagReport adds the bytes afterwards.
std::shared_ptr<OBDInspectionReportModel> DEZUVNetDiagReportToModel(const tagOLCBNDiagReport_t& r) {
  auto m = std::make_shared<OBDInspectionReportModel>();
  m->reportID = DEZUVNetUuidToString(&r.reportId);
  m->unitID = DEZUVNetUuidToString(&r.unitId);
  m->inspectTime = DEZUVNetDateOfSeconds(r.inspectTime);
  m->elapsedTime = ARNumber(r.elapsed);
  // Any nonzero flag is sent as true, and the way back writes just 1 or 0, so a 2 would not return
  // as 2.
  m->passed = ARNumber(r.passed != 0);
  m->title = DEZUVNetTextFromUTF16(r.title, 32);
  return m;
}

// DEZUVNetSearchDiagReport hands this function to DEZUVNetPageRecords as the converter from model
// to record, so its signature has to keep matching what that template expects.
void DEZUVNetDiagReportFromModel(const OBDInspectionReportModel& m, tagOLCBNDiagReport_t* r) {
  if (r == nullptr) return;
  std::memset(r, 0, sizeof(*r));
  r->reportId = DEZUVNetStringToUuid(m.reportID.value_or(std::string()));
  r->unitId = DEZUVNetStringToUuid(m.unitID.value_or(std::string()));
  if (m.inspectTime) r->inspectTime = DEZUVNetSecondsOfDate(*m.inspectTime);
  r->elapsed = m.elapsedTime.IntValue();
  r->passed = m.IsPassed() ? 1 : 0;
  DEZUVNetTextToUTF16(m.title.value_or(std::string()), r->title, 32);
}
