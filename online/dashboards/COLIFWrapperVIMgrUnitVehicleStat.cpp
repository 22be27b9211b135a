// The meter-statistic slots of the vehicle-unit facade: locked calls on the
// current vehicle-unit manager.
#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/COLIFWrapperVIMgrUnitVehicle.h"
#include "online/dashboards/IOLIFVIMgr.h"

namespace {

// Walks from the controller to the meter-board manager and on to its vehicle-unit part. It answers
// null when there is no meter-board manager, but ctrl itself is used unchecked and must not be
// null. The pointer found is not kept anywhere, so a manager that was replaced is not used by a
// later call.
IOLIFVIVehicleUnitMgr* VehicleUnitsOf(COLMgrCtrl* ctrl)
{
    IOLIFVIMgr* vi = ctrl->GetMgrVI();
    return vi != nullptr ? vi->GetVIVehicleUnitMgr() : nullptr;
}

// Shared path of the slots below: each hands in a lambda taking the manager, and its int result is
// the slot's answer.
template <class TCall>
int Locked(TCall&& call)
{
    // VehicleUnitsOf is passed as a function, not as its result, so the lookup belongs to the
    // locked call. The cast does the work of std::forward: a temporary lambda is passed on as a
    // temporary.
    return OLLockedCall(&VehicleUnitsOf, static_cast<TCall&&>(call));
}

}  // namespace

// The lambda captures the arguments by reference, here and in the slots below, so it may run only
// before Locked returns. The pointers and the sink are passed on unchanged; nothing is copied or
// checked at this level.
int COLIFWrapperVIMgrUnitVehicle::BeginUnitMeterProportionStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                               const _taguuid_t* meter, int beginTime, int endTime,
                                                               int count,
                                                               const tagOLMonitorItemPartitionParam_t* partitions,
                                                               IOLIFProportionStatSink* sink)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->BeginUnitMeterProportionStat(vehicle, unit, meter, beginTime, endTime, count, partitions, sink);
    });
}

// No vehicle, unit or meter is named, so the manager must know for itself which statistic it ends.
int COLIFWrapperVIMgrUnitVehicle::EndUnitMeterProportionStat()
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->EndUnitMeterProportionStat(); });
}

// Differs from the proportion statistic in taking a timeSpan in place of the partitions and in
// reporting to another sink type, so the two cannot share one sink parameter.
int COLIFWrapperVIMgrUnitVehicle::BeginUnitMeterContinuousStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                               const _taguuid_t* meter, int beginTime, int endTime,
                                                               int timeSpan, IOLIFContinuousStatSink* sink)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->BeginUnitMeterContinuousStat(vehicle, unit, meter, beginTime, endTime, timeSpan, sink);
    });
}

// Ends the continuous statistic only; the proportion statistic has its own end call above.
int COLIFWrapperVIMgrUnitVehicle::EndUnitMeterContinuousStat()
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->EndUnitMeterContinuousStat(); });
}

// Takes the same vehicle, unit and meter as the sample-by-index call below, so that a caller can
// ask for the count first and then walk the indexes.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourCntInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                               const _taguuid_t* meter, int* count)
{
    return Locked(
        [&](IOLIFVIVehicleUnitMgr* m) { return m->GetUnitMeterTourCntInVehicle(vehicle, unit, meter, count); });
}

// The index is passed on without a range check; its limits are the manager's to enforce.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourSampleAtIdxInVehicle(const _taguuid_t* vehicle,
                                                                       const _taguuid_t* unit, const _taguuid_t* meter,
                                                                       int index, Obd2Core::tagTourSample_t* tour)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourSampleAtIdxInVehicle(vehicle, unit, meter, index, tour);
    });
}

// Finds the tour by its id instead of its position, so the caller need not know the tour's index.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourSampleByTourIdInVehicle(const _taguuid_t* vehicle,
                                                                          const _taguuid_t* unit,
                                                                          const _taguuid_t* meter,
                                                                          const _taguuid_t* tourId,
                                                                          Obd2Core::tagTourSample_t* tour)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourSampleByTourIdInVehicle(vehicle, unit, meter, tourId, tour);
    });
}

// Works on one tour and takes no sink: the ratios come back through the caller's own array, which
// has to be large enough for what the manager writes.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourProportionStatInVehicle(
    const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId, int count,
    const tagOLMonitorItemPartitionParam_t* partitions, int* ratios)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourProportionStatInVehicle(vehicle, unit, meter, tourId, count, partitions, ratios);
    });
}

// Also without a sink: the samples are written to the caller's record, so there is no end call to
// pair with this one.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourContinuousStatInVehicle(const _taguuid_t* vehicle,
                                                                          const _taguuid_t* unit,
                                                                          const _taguuid_t* meter,
                                                                          const _taguuid_t* tourId, int timeSpan,
                                                                          tagOLMonitorValueSamples_t* samples)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourContinuousStatInVehicle(vehicle, unit, meter, tourId, timeSpan, samples);
    });
}

// The points come back as a pointer set by the manager, with count beside it. This facade neither
// copies nor frees that array, so whatever ownership rule the manager has reaches the caller
// unchanged.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourTrackStatGeoShapesInVehicle(const _taguuid_t* vehicle,
                                                                              const _taguuid_t* unit,
                                                                              const _taguuid_t* meter,
                                                                              const _taguuid_t* tourId, int* count,
                                                                              tagPoint_t** points)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourTrackStatGeoShapesInVehicle(vehicle, unit, meter, tourId, count, points);
    });
}

// Two counts pass through here: partCount goes in by value with the partitions, while count comes
// back by pointer with the sections.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourTrackStatWeightSectionsInVehicle(
    const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId, int partCount,
    const tagOLMonitorItemPartitionParam_t* partitions, int* count, tagOLGeoWeightSection_t** sections)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourTrackStatWeightSectionsInVehicle(vehicle, unit, meter, tourId, partCount, partitions,
                                                                   count, sections);
    });
}

// Has the same shape as the weight sections above, partitions in and an array with its count out,
// but with important-point records as the result.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterTourTrackStatImportPoisInVehicle(
    const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId, int partCount,
    const tagOLMonitorItemPartitionParam_t* partitions, int* count, tagOLGeoImportantPoi_t** points)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterTourTrackStatImportPoisInVehicle(vehicle, unit, meter, tourId, partCount, partitions,
                                                               count, points);
    });
}
