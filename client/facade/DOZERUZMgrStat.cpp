// DOZERUZMgrStat.cpp - the statistics of the meters of a unit on a vehicle:
// single values, the statistic period, per-tour samples and statistics, and
// the two period statistics that the online logic computes asynchronously.
#include "client/facade/DOZERUZMgr.h"

#include <vector>

#include "client/facade/DEZUVGeoImportantPoi.h"
#include "client/facade/DEZUVGeoWeightSection.h"
#include "client/facade/DEZUVMainThread.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "client/facade/DEZUVShapePoints.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIMeterStatApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

using namespace dozeruz_mgr;

namespace {

// Keeps the three converted ids together, so that the C calls can take their addresses and a
// lambda has only one object to capture.
struct tagIds_t {
  _taguuid_t vehicle;
  _taguuid_t unit;
  _taguuid_t meter;
};

// The vehicle comes first here, although the public methods take it last. All three parameters
// have the same type, so the compiler will not notice arguments in the wrong order.
tagIds_t Ids(const _DEZUVUuid_t& vehicleId, const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId) {
  return tagIds_t{DEZUVUuidToRecord(vehicleId), DEZUVUuidToRecord(unitId), DEZUVUuidToRecord(meterId)};
}

}  // namespace

// ---- Synchronous reads ----

bool DOZERUZMgr::getUnitMeterStatValue(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId, int statKind,
                                       DEZUVMonitorValue* value, const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  // The result is that of ReadInto: the lambda fills a raw record for the chosen statKind, and the
  // converter turns it into the caller's value.
  return ReadInto<tagOLMonitorValue_t>(
      value,
      [&](tagOLMonitorValue_t* r) {
        return OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&ids.vehicle, &ids.unit, &ids.meter, statKind, r);
      },
      DEZUVMonitorValueFromRecord);
}

DEZUVDate DOZERUZMgr::getUnitBeginTimeInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& vehicleId) {
  const _taguuid_t vehicle = DEZUVUuidToRecord(vehicleId);
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  int seconds = 0;
  // A failed call gives an empty date rather than a date made from the initial 0, so callers must
  // test the result before using it.
  if (OLVIVehicleUnitGetUnitBeginTimeInVehicle(&vehicle, &unit, &seconds) != 0) return std::nullopt;
  return DEZUVDateFromRecord(seconds);
}

DEZUVDate DOZERUZMgr::getUnitEndTimeInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& vehicleId) {
  const _taguuid_t vehicle = DEZUVUuidToRecord(vehicleId);
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  int seconds = 0;
  // Same rule as for the begin time: empty on failure, otherwise the seconds converted to a date.
  if (OLVIVehicleUnitGetUnitEndTimeInVehicle(&vehicle, &unit, &seconds) != 0) return std::nullopt;
  return DEZUVDateFromRecord(seconds);
}

bool DOZERUZMgr::clearUnitInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& vehicleId) {
  const _taguuid_t vehicle = DEZUVUuidToRecord(vehicleId);
  const _taguuid_t unit = DEZUVUuidToRecord(unitId);
  return OLVIVehicleUnitClearUnitInVehicle(&vehicle, &unit) == 0;
}

int DOZERUZMgr::getUnitMeterTourCntInVehicle(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                             const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  int count = 0;
  // Failure reads as 0 tours, so a loop over the tour indexes does nothing in that case.
  return OLVIVehicleUnitGetUnitMeterTourCntInVehicle(&ids.vehicle, &ids.unit, &ids.meter, &count) == 0 ? count : 0;
}

bool DOZERUZMgr::getUnitMeterTourSampleAtIdx(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                             DEZUVTourSample* tour, int idx, const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  // The converter is wrapped in a lambda that returns nothing, so only the C call's code passes
  // through ReadInto from this method's side.
  return ReadInto<Obd2Core::tagTourSample_t>(
      tour,
      [&](Obd2Core::tagTourSample_t* r) {
        return OLVIVehicleUnitGetUnitMeterTourSampleAtIdxInVehicle(&ids.vehicle, &ids.unit, &ids.meter, idx, r);
      },
      [](const Obd2Core::tagTourSample_t& r, DEZUVTourSample& t) { DEZUVTourSampleFromRecord(r, t); });
}

bool DOZERUZMgr::getUnitMeterTourSampleByTourId(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                                DEZUVTourSample* tour, const _DEZUVUuid_t& tourId,
                                                const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  // The tour id is kept apart from ids because only the per-tour calls need it.
  const _taguuid_t t = DEZUVUuidToRecord(tourId);
  return ReadInto<Obd2Core::tagTourSample_t>(
      tour,
      [&](Obd2Core::tagTourSample_t* r) {
        return OLVIVehicleUnitGetUnitMeterTourSampleByTourIdInVehicle(&ids.vehicle, &ids.unit, &ids.meter, &t, r);
      },
      [](const Obd2Core::tagTourSample_t& r, DEZUVTourSample& out) { DEZUVTourSampleFromRecord(r, out); });
}

bool DOZERUZMgr::getUnitMeterTourProportionStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                                const _DEZUVUuid_t& tourId, std::vector<int>* ratios,
                                                const DEZUVPartitionParams& params, const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  const _taguuid_t t = DEZUVUuidToRecord(tourId);
  std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
  // Checked before the C call, so a missing target costs no statistic.
  if (ratios == nullptr) return false;
  // One slot per partition, all starting at 0. The size comes from params while the count passed
  // to the call is records.size(), so the conversion must yield exactly one record per partition:
  // 4 partitions mean 4 records and 4 slots.
  std::vector<int> got(params.size(), 0);
  const int rc = OLVIVehicleUnitGetUnitMeterTourProportionStatInVehicle(
      &ids.vehicle, &ids.unit, &ids.meter, &t, static_cast<int>(records.size()), records.data(), got.data());
  // Cleared whatever the outcome, so after a failure the caller holds an empty list and not the
  // ratios of an earlier call. The results reach the caller's vector only when the code is 0.
  ratios->clear();
  if (rc == 0) *ratios = got;
  return rc == 0;
}

bool DOZERUZMgr::getUnitMeterTourContinuousStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                                const _DEZUVUuid_t& tourId, DEZUVMonitorValueSamples* samples,
                                                int timeSpan, const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  // Returning here is possible without a release because the record does not exist yet.
  if (samples == nullptr) return false;
  const _taguuid_t t = DEZUVUuidToRecord(tourId);
  tagOLMonitorValueSamples_t rec;
  // The record is released below even when the call fails, so it must hold defined values before
  // the call, in case the call writes nothing.
  DEZUVZeroRecord(&rec);
  const int rc = OLVIVehicleUnitGetUnitMeterTourContinuousStatInVehicle(&ids.vehicle, &ids.unit, &ids.meter, &t,
                                                                        timeSpan, &rec);
  // The conversion has to come before the release, which ends the life of the record's data. On
  // failure the caller's samples stay as they were.
  if (rc == 0) DEZUVMonitorValueSamplesFromRecord(rec, *samples);
  // Runs on both the success and the failure path; an early return added above this line would
  // skip it.
  OLReleaseMonitorValueSamples(&rec);
  return rc == 0;
}

bool DOZERUZMgr::getUnitMeterTourTrackStatGeoShapes(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                                    const _DEZUVUuid_t& tourId, DEZUVShapePoints* shapes,
                                                    const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  if (shapes == nullptr) return false;
  const _taguuid_t t = DEZUVUuidToRecord(tourId);
  int count = 0;
  // The call hands over an array that this method then owns and must free. Starting at null keeps
  // the delete[] below valid when no array was set.
  tagPoint_t* points = nullptr;
  const int rc = OLVIVehicleUnitGetUnitMeterTourTrackStatGeoShapesInVehicle(&ids.vehicle, &ids.unit, &ids.meter,
                                                                            &t, &count, &points);
  if (rc == 0) {
    // The cast on the next line reads one point type as the other, which needs equal element
    // sizes. Only the size is checked here, so a change to the order or type of the fields in
    // either struct would still compile.
    static_assert(sizeof(tagPoint_t) == sizeof(_DEZUVShapePoint_t));
    // A null array is passed with 0 points, whatever count says. The array is freed right after,
    // so nothing may hold on to this pointer. On failure the shapes keep their old contents,
    // unlike the lists in the two methods below.
    shapes->setPoints(reinterpret_cast<const _DEZUVShapePoint_t*>(points), points != nullptr ? count : 0);
  }
  delete[] points;
  return rc == 0;
}

bool DOZERUZMgr::getUnitMeterTourTrackStatWeightSections(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                                         const _DEZUVUuid_t& tourId,
                                                         std::vector<std::shared_ptr<DEZUVGeoWeightSection>>* sections,
                                                         const DEZUVPartitionParams& params,
                                                         const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  const _taguuid_t t = DEZUVUuidToRecord(tourId);
  std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
  // Returning here leaks nothing, since the array is only requested further down.
  if (sections == nullptr) return false;
  int count = 0;
  tagOLGeoWeightSection_t* got = nullptr;
  const int rc = OLVIVehicleUnitGetUnitMeterTourTrackStatWeightSectionsInVehicle(
      &ids.vehicle, &ids.unit, &ids.meter, &t, static_cast<int>(records.size()), records.data(), &count, &got);
  // The old sections go even if the call failed, so the list never mixes results of two calls.
  sections->clear();
  // A successful call may still leave got null; the method then returns true with an empty list.
  if (rc == 0 && got != nullptr) {
    for (int i = 0; i < count; ++i) {
      // Every record gets its own shared object, so a section can be kept by a caller after the
      // list itself is gone.
      auto section = std::make_shared<DEZUVGeoWeightSection>();
      DEZUVGeoWeightSectionFromRecord(got[i], *section);
      sections->push_back(std::move(section));
    }
  }
  // Frees the raw array on every outcome, after the loop has converted its records; deleting null
  // does nothing.
  delete[] got;
  return rc == 0;
}

bool DOZERUZMgr::getUnitMeterTourTrackStatImportPois(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                                     const _DEZUVUuid_t& tourId,
                                                     std::vector<std::shared_ptr<DEZUVGeoImportantPoi>>* pois,
                                                     const DEZUVPartitionParams& params,
                                                     const _DEZUVUuid_t& vehicleId) {
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  const _taguuid_t t = DEZUVUuidToRecord(tourId);
  std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
  // Same order as for the sections: the target is checked before the call that may hand over an
  // array.
  if (pois == nullptr) return false;
  int count = 0;
  tagOLGeoImportantPoi_t* got = nullptr;
  const int rc = OLVIVehicleUnitGetUnitMeterTourTrackStatImportPoisInVehicle(
      &ids.vehicle, &ids.unit, &ids.meter, &t, static_cast<int>(records.size()), records.data(), &count, &got);
  // Emptied before the result is looked at, so a failure leaves no points of an earlier tour
  // behind.
  pois->clear();
  if (rc == 0 && got != nullptr) {
    // The list keeps the order of the records: with a count of 3, got[0] to got[2] become elements
    // 0 to 2.
    for (int i = 0; i < count; ++i) {
      auto poi = std::make_shared<DEZUVGeoImportantPoi>();
      DEZUVGeoImportantPoiFromRecord(got[i], *poi);
      pois->push_back(std::move(poi));
    }
  }
  // The raw records belong to this method and end here, whether or not they were converted.
  delete[] got;
  return rc == 0;
}

// ---- Period statistics ----

bool DOZERUZMgr::begintUnitMeterProportionStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                               const DEZUVDate& beginTime, const DEZUVDate& endTime,
                                               const DEZUVPartitionParams& params, const _DEZUVUuid_t& vehicleId,
                                               DEZUVProportionStatDelegate* delegate) {
  // The outcome is delivered only through the delegate, so a request without one is refused before
  // anything is converted or opened.
  if (delegate == nullptr) return false;
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  const int begin = DEZUVDateToRecord32(beginTime);
  const int end = DEZUVDateToRecord32(endTime);
  // Lives in this method and not in the lambda; the C call gets a pointer into it, which is valid
  // no longer than this method runs.
  std::vector<tagOLMonitorItemPartitionParam_t> records = DEZUVPartitionParamsToRecords(params);
  return m_unitMeterProportionStat.begin(delegate, [&](void* context) {
    // The context identifies the request: the sink reads the request id back out of it, and the
    // delivery uses that id to drop outdated results.
    tagOLIFProportionStatSink_t sink{context, &DOZERUZMgr::proportionStatFinishedSink};
    return OLVIVehicleUnitBeginUnitMeterProportionStat(&ids.vehicle, &ids.unit, &ids.meter, begin, end,
                                                       static_cast<int>(records.size()), records.data(), &sink);
  });
}

bool DOZERUZMgr::endUnitMeterProportionStat() {
  return m_unitMeterProportionStat.end([] { return OLVIVehicleUnitEndUnitMeterProportionStat(); });
}

bool DOZERUZMgr::beginUnitMeterContinuousStat(const _DEZUVUuid_t& unitId, const _DEZUVUuid_t& meterId,
                                              const DEZUVDate& beginTime, const DEZUVDate& endTime, int timeSpan,
                                              const _DEZUVUuid_t& vehicleId, DEZUVContinuousStatDelegate* delegate) {
  if (delegate == nullptr) return false;
  const tagIds_t ids = Ids(vehicleId, unitId, meterId);
  const int begin = DEZUVDateToRecord32(beginTime);
  const int end = DEZUVDateToRecord32(endTime);
  // Works like the proportion request but passes a timeSpan instead of partitions, and that span
  // comes back with the result.
  return m_unitMeterContinuousStat.begin(delegate, [&](void* context) {
    tagOLIFContinuousStatSink_t sink{context, &DOZERUZMgr::continuousStatFinishedSink};
    return OLVIVehicleUnitBeginUnitMeterContinuousStat(&ids.vehicle, &ids.unit, &ids.meter, begin, end, timeSpan,
                                                       &sink);
  });
}

// Unlike the other ends, the id stays: a result still on its way then finds
// no delegate and is dropped by the delivery.
bool DOZERUZMgr::endUnitMeterContinuousStat() {
  // Ending when nothing is open counts as success, so a repeated call does no harm and does not
  // reach the logic.
  if (!m_unitMeterContinuousStat.isOpen()) return true;
  // On refusal the delegate stays in place, so the request is still open here and the end can be
  // tried again.
  if (OLVIVehicleUnitEndUnitMeterContinuousStat() != 0) return false;
  m_unitMeterContinuousStat.clear();
  return true;
}

// On the logic's thread: the ratios are copied before the callback returns.
void DOZERUZMgr::proportionStatFinishedSink(void* context, int result, int count, const int* ratios) {
  // The context carries only the request id, so the manager is looked up. The shared pointer keeps
  // it alive until this callback returns; if it is already gone, the result is dropped.
  std::shared_ptr<DOZERUZMgr> mgr = find();
  if (!mgr) return;
  // The box is built here, while the ratios pointer is still good, and from then on only the box
  // is passed along.
  mgr->onUnitMeterProportionStatFinished(
      DEZUVBoxProportionStat(DEZUVMainThread::requestOfContext(context), result, count, ratios));
}

// On the logic's thread: the series is copied before the callback returns.
void DOZERUZMgr::continuousStatFinishedSink(void* context, int result, int timeSpan,
                                            const tagOLMonitorValueSamples_t* series) {
  std::shared_ptr<DOZERUZMgr> mgr = find();
  if (!mgr) return;
  // The request id, result, span and series travel together in one box, so the later step needs
  // nothing from the logic's thread.
  mgr->onUnitMeterContinuousStatFinished(
      DEZUVBoxContinuousStat(DEZUVMainThread::requestOfContext(context), result, timeSpan, series));
}

void DOZERUZMgr::onUnitMeterProportionStatFinished(DEZUVProportionStatBox ret) {
  // The delegate is not called here; the box is posted together with the method that will handle
  // it. The weak pointer means a waiting post does not keep the manager alive.
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procUnitMeterProportionStatFinished, ret);
}

void DOZERUZMgr::onUnitMeterContinuousStatFinished(DEZUVContinuousStatBox ret) {
  DEZUVPostOutcome(weak_from_this(), &DOZERUZMgr::procUnitMeterContinuousStatFinished, ret);
}

// The box owns the copies: they go with the last reference, delivered or not.
void DOZERUZMgr::procUnitMeterProportionStatFinished(const DEZUVProportionStatBox& ret) {
  // A result can arrive after its request was replaced. If request 7 was ended and request 8
  // begun, a box that still says 7 is dropped and does not reach the delegate of 8.
  if (!ret || !m_unitMeterProportionStat.isCurrent(ret->requestId)) return;
  DEZUVProportionStatDelegate* delegate = m_unitMeterProportionStat.delegate();
  if (delegate == nullptr) return;
  auto ratios = std::make_shared<std::vector<int>>();
  // The vector always exists and is empty when there are no ratios, so the delegate gets no null
  // pointer. With a count of 3, the elements ratios[0] to ratios[2] are copied.
  if (ret->ratios != nullptr && ret->count > 0) ratios->assign(ret->ratios, ret->ratios + ret->count);
  // Failures are reported too, so the delegate has to look at the result before it reads an empty
  // list as an answer.
  delegate->onFinished(ret->result, std::move(ratios));
}

void DOZERUZMgr::procUnitMeterContinuousStatFinished(const DEZUVContinuousStatBox& ret) {
  if (!ret || !m_unitMeterContinuousStat.isCurrent(ret->requestId)) return;
  DEZUVContinuousStatDelegate* delegate = m_unitMeterContinuousStat.delegate();
  // This is where a result ends up that arrives after endUnitMeterContinuousStat: its id still
  // matches, but the delegate has been cleared.
  if (delegate == nullptr) return;
  std::shared_ptr<DEZUVMonitorValueSamples> samples;
  // The samples are created only on success, so after a failure the delegate gets a null pointer
  // here, not an empty object as with the ratios.
  if (ret->result == 0) {
    samples = std::make_shared<DEZUVMonitorValueSamples>();
    DEZUVMonitorValueSamplesFromRecord(ret->samples, *samples);
  }
  delegate->onFinished(ret->result, ret->timeSpan, std::move(samples));
}
