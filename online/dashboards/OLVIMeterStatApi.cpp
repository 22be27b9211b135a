/*
 * Forwards the meter statistics of vehicle units to IOLIFVIVehicleUnitMgr. Every function wraps
 * its work in a lambda and gives it to Call, which finds the manager. The two range statistics are
 * Begin and End pairs that answer through a callback wrapper and share a global id slot per pair.
 * The functions for tours need no such state: they pass their arguments on and answer through
 * output pointers before they return.
 */
#include "online/dashboards/OLVIMeterStatApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLContinuousStatSinkWrapper.h"
#include "online/core/api/COLProportionStatSinkWrapper.h"
#include "online/dashboards/IOLIFVIMgr.h"

namespace {

// The ids of the proportion and the continuous wrapper (0 when none).
int g_proportionWrapperId = 0;
// One slot per kind of statistic for the whole process, so a proportion and a continuous statistic
// can be tracked side by side, but not two of the same kind.
int g_continuousWrapperId = 0;

// Reaches the manager in two steps, GetVIMgr on the control and then GetVIVehicleUnitMgr on what
// that gives; -7 is the result handed in for when there is none. The lambdas capture the caller's
// arguments by reference, so they must run before Call returns and must not be stored.
template <class TCall>
int Call(TCall&& call)
{
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetVIMgr, &IOLIFVIMgr::GetVIVehicleUnitMgr);
}

}  // namespace

// The manager knows wrapper objects and not the caller's C record, so OLFlatBegin stands between
// them: it gets the id slot, the record and a lambda that starts the statistic with the wrapper.
// The status returned here is that of the start; the ratios arrive later through the sink.
int OLVIVehicleUnitBeginUnitMeterProportionStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                const _taguuid_t* meter, int beginTime, int endTime, int count,
                                                const tagOLMonitorItemPartitionParam_t* partitions,
                                                const tagOLIFProportionStatSink_t* sink)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return OLFlatBegin<COLProportionStatSinkWrapper>(
            &g_proportionWrapperId, sink, [&](COLProportionStatSinkWrapper* wrapper) {
                return f->BeginUnitMeterProportionStat(vehicle, unit, meter, beginTime, endTime, count, partitions,
                                                       wrapper);
            });
    });
}

int OLVIVehicleUnitEndUnitMeterProportionStat()
{
    // A delivered statistic's wrapper has already left the registry; removing
    // its id again does nothing.
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        // The manager's End is handed over as a lambda and not called here, which leaves it to
        // OLFlatEnd to order that call and the wrapper's removal. The slot must be the one the
        // matching Begin used.
        return OLFlatEnd(&g_proportionWrapperId, [&] { return f->EndUnitMeterProportionStat(); });
    });
}

// Follows the same path as the proportion statistic, with its own wrapper type and slot. It takes
// a timeSpan in place of a partition list.
int OLVIVehicleUnitBeginUnitMeterContinuousStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                const _taguuid_t* meter, int beginTime, int endTime, int timeSpan,
                                                const tagOLIFContinuousStatSink_t* sink)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return OLFlatBegin<COLContinuousStatSinkWrapper>(
            &g_continuousWrapperId, sink, [&](COLContinuousStatSinkWrapper* wrapper) {
                return f->BeginUnitMeterContinuousStat(vehicle, unit, meter, beginTime, endTime, timeSpan, wrapper);
            });
    });
}

int OLVIVehicleUnitEndUnitMeterContinuousStat()
{
    // A delivered statistic's wrapper has already left the registry; removing
    // its id again does nothing.
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        // Has to name the continuous slot: with the proportion slot here, ending this statistic
        // would take away the wrapper of the other kind and leave its own behind.
        return OLFlatEnd(&g_continuousWrapperId, [&] { return f->EndUnitMeterContinuousStat(); });
    });
}

// Gives the number of tours that the index of the next function refers to.
int OLVIVehicleUnitGetUnitMeterTourCntInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                const _taguuid_t* meter, int* count)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->GetUnitMeterTourCntInVehicle(vehicle, unit, meter, count); });
}

// The sample is the core's own record type and goes through without any conversion at this level.
int OLVIVehicleUnitGetUnitMeterTourSampleAtIdxInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                        const _taguuid_t* meter, int index,
                                                        Obd2Core::tagTourSample_t* tour)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourSampleAtIdxInVehicle(vehicle, unit, meter, index, tour);
    });
}

// Same output as the index form, for callers that already hold a tour's uuid and so need no walk
// over the list.
int OLVIVehicleUnitGetUnitMeterTourSampleByTourIdInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                           const _taguuid_t* meter, const _taguuid_t* tourId,
                                                           Obd2Core::tagTourSample_t* tour)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourSampleByTourIdInVehicle(vehicle, unit, meter, tourId, tour);
    });
}

// Covers a single tour and answers within the call, so it needs neither sink nor slot. ratios
// comes without a length of its own; count is the only size in the call, so the caller's array has
// to fit it.
int OLVIVehicleUnitGetUnitMeterTourProportionStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                           const _taguuid_t* meter, const _taguuid_t* tourId, int count,
                                                           const tagOLMonitorItemPartitionParam_t* partitions,
                                                           int* ratios)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourProportionStatInVehicle(vehicle, unit, meter, tourId, count, partitions, ratios);
    });
}

// The counterpart of the continuous range statistic for one tour, with the samples written to the
// caller's record and not delivered to a sink.
int OLVIVehicleUnitGetUnitMeterTourContinuousStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                           const _taguuid_t* meter, const _taguuid_t* tourId,
                                                           int timeSpan, tagOLMonitorValueSamples_t* samples)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourContinuousStatInVehicle(vehicle, unit, meter, tourId, timeSpan, samples);
    });
}

// points is a pointer to a pointer: the caller passes no buffer but receives the address of an
// array, with its length in count. This layer neither copies nor frees that array.
int OLVIVehicleUnitGetUnitMeterTourTrackStatGeoShapesInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                               const _taguuid_t* meter, const _taguuid_t* tourId,
                                                               int* count, tagPoint_t** points)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourTrackStatGeoShapesInVehicle(vehicle, unit, meter, tourId, count, points);
    });
}

// Two counts are in play: partCount goes in and belongs to partitions, count comes out and belongs
// to sections.
int OLVIVehicleUnitGetUnitMeterTourTrackStatWeightSectionsInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                    const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                    int partCount,
                                                                    const tagOLMonitorItemPartitionParam_t* partitions,
                                                                    int* count, tagOLGeoWeightSection_t** sections)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourTrackStatWeightSectionsInVehicle(vehicle, unit, meter, tourId, partCount, partitions,
                                                                   count, sections);
    });
}

// Same argument pattern as the weight sections, with partitions going in and an array of points
// coming out.
int OLVIVehicleUnitGetUnitMeterTourTrackStatImportPoisInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                int partCount,
                                                                const tagOLMonitorItemPartitionParam_t* partitions,
                                                                int* count, tagOLGeoImportantPoi_t** points)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterTourTrackStatImportPoisInVehicle(vehicle, unit, meter, tourId, partCount, partitions,
                                                               count, points);
    });
}
