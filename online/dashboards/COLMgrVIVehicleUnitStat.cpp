// COLMgrVIVehicleUnit's meter statistics: over a time range through the two
// statistic workers, and over one tour of the vehicle's board at once.
#include <cstring>
#include <vector>

#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/IVehicleVIUnit.h"
#include "core/samples/IVehicleTourContainer.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/COLMgrVIVehicleUnit.h"
#include "online/dashboards/COLWorkerVIMeterContinuousStatGetSamples.h"
#include "online/dashboards/COLWorkerVIMeterProportionStatGetRatios.h"

using namespace Obd2Core;

namespace {

// Converts the caller's partitions into core records; parts must hold at least count entries. A
// count of 0 or less gives an empty vector, as a negative number cast to size_t would ask for a
// huge one. The callers refuse counts below 1 before they get here.
std::vector<tagMonitorPartitionParam_t> CoreParts(int count, const tagOLMonitorItemPartitionParam_t* parts)
{
    std::vector<tagMonitorPartitionParam_t> out(count > 0 ? static_cast<size_t>(count) : 0);
    for (size_t i = 0; i < out.size(); ++i) {
        OLStatPartitionFromIF(&parts[i], &out[i]);
    }
    return out;
}

// Releases a tour when the operation ends.
class CTourRef {
public:
    // Takes over one reference without adding another, so the tour must not also be released by
    // hand. It covers the early returns that follow a successful LookTour.
    explicit CTourRef(IVehicleTour* t) : m_t(t) {}
    ~CTourRef()
    {
        if (m_t != nullptr) {
            m_t->Release();
        }
    }
    // Two copies would release the same reference twice.
    CTourRef(const CTourRef&) = delete;
    CTourRef& operator=(const CTourRef&) = delete;

private:
    IVehicleTour* m_t;
};

}  // namespace

// Finds a tour by going from the vehicle and unit ids to the board, then asking the board for the
// tour id. A return of 0 guarantees a non-null *out whose reference the caller must release, which
// the callers do through CTourRef. On failure *out is null and nothing is owed. Gate is checked
// here, so callers need no check of their own.
int COLMgrVIVehicleUnit::LookTour(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* tour,
                                  IVehicleTour** out)
{
    *out = nullptr;
    if (Gate() != 0) {
        return -1;
    }
    IVehicleVIUnit* vu = nullptr;
    int ret = LookUnit(vehicle, unit, &vu);
    if (ret != 0 || vu == nullptr) {
        if (vu != nullptr) {
            vu->Release();
        }
        return ret != 0 ? ret : -1;
    }
    // The tours are a second interface of the same board object, so tours becomes unusable once vu
    // is released. A board without that interface gives -1.
    auto* tours = dynamic_cast<IVehicleTourContainer*>(vu);
    ret = tours != nullptr ? tours->GetTourById(*tour, out) : -1;
    // The board can be let go here because the tour found carries a reference of its own.
    vu->Release();
    if (ret != 0 || *out == nullptr) {
        // A tour handed back along with an error is released here, which keeps the rule that
        // failure leaves *out null.
        if (*out != nullptr) {
            (*out)->Release();
            *out = nullptr;
        }
        return ret != 0 ? ret : -1;
    }
    return 0;
}

// Translates a meter id into the index the tour statistics expect, using the board's definition
// and not the vehicle's copy. It does not call Gate, yet uses m_pUnitCtrl, so it must follow a
// successful LookTour. The possible failures all come back as -1.
int COLMgrVIVehicleUnit::MeterIdx(const _taguuid_t* unit, const _taguuid_t* meter, int* idx)
{
    // The board comes with a reference of its own.
    IUnitBase* base = nullptr;
    if (m_pUnitCtrl->GetUnitByUuid(*unit, &base) != 0 || base == nullptr) {
        if (base != nullptr) {
            base->Release();
        }
        return -1;
    }
    // The cast gives another view of the same object, so only base is released, and only after
    // board has been used.
    auto* board = dynamic_cast<IVIUnit*>(base);
    *idx = -1;
    const int found = board != nullptr ? board->FindMeterIdx(*meter, idx) : -1;
    base->Release();
    // A reported success with the index still negative also counts as not found, so a caller that
    // sees 0 has a usable index.
    return found != 0 || *idx < 0 ? -1 : 0;
}

// Hands the request to the worker, which Run then steps. The time range and count are passed on
// without a check here.
int COLMgrVIVehicleUnit::BeginUnitMeterProportionStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                      const _taguuid_t* meter, int beginTime, int endTime, int count,
                                                      const tagOLMonitorItemPartitionParam_t* partitions,
                                                      IOLIFProportionStatSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || partitions == nullptr || sink == nullptr) {
        return -4;
    }
    if (Gate() != 0 || m_pProportion == nullptr) {
        return -1;
    }
    return m_pProportion->Begin(vehicle, unit, meter, beginTime, endTime, count, partitions, sink);
}

int COLMgrVIVehicleUnit::EndUnitMeterProportionStat()
{
    if (Gate() != 0 || m_pProportion == nullptr) {
        return -1;
    }
    return m_pProportion->End();
}

int COLMgrVIVehicleUnit::BeginUnitMeterContinuousStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                      const _taguuid_t* meter, int beginTime, int endTime,
                                                      int timeSpan, IOLIFContinuousStatSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || sink == nullptr) {
        return -4;
    }
    if (Gate() != 0 || m_pContinuous == nullptr) {
        return -1;
    }
    return m_pContinuous->Begin(vehicle, unit, meter, beginTime, endTime, timeSpan, sink);
}

int COLMgrVIVehicleUnit::EndUnitMeterContinuousStat()
{
    if (Gate() != 0 || m_pContinuous == nullptr) {
        return -1;
    }
    return m_pContinuous->End();
}

// The tours belong to the board as a whole: meter must not be null, but it does not affect the
// count.
int COLMgrVIVehicleUnit::GetUnitMeterTourCntInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                      const _taguuid_t* meter, int* count)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || count == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    IVehicleVIUnit* vu = nullptr;
    int ret = LookUnit(vehicle, unit, &vu);
    if (ret != 0 || vu == nullptr) {
        if (vu != nullptr) {
            vu->Release();
        }
        return ret != 0 ? ret : -1;
    }
    auto* tours = dynamic_cast<IVehicleTourContainer*>(vu);
    ret = tours != nullptr ? tours->GetTourCount(count) : -1;
    vu->Release();
    return ret;
}

int COLMgrVIVehicleUnit::GetUnitMeterTourSampleAtIdxInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                              const _taguuid_t* meter, int index,
                                                              tagTourSample_t* tour)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tour == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    IVehicleVIUnit* vu = nullptr;
    int ret = LookUnit(vehicle, unit, &vu);
    if (ret != 0 || vu == nullptr) {
        if (vu != nullptr) {
            vu->Release();
        }
        return ret != 0 ? ret : -1;
    }
    auto* tours = dynamic_cast<IVehicleTourContainer*>(vu);
    // Cleared first because it is copied to *tour even when the tour cannot be read. The earlier
    // returns leave *tour untouched.
    tagTourSample_t rec;
    std::memset(&rec, 0, sizeof(rec));
    if (tours == nullptr) {
        ret = -1;
    } else {
        // The core lists the newest tour first; the screens count from the oldest.
        int n = 0;
        tours->GetTourCount(&n);
        // With 5 tours, index 0 becomes position 4, the oldest, and index 4 becomes position 0,
        // the newest. An index past the end is clamped: index 7 gives -3, which becomes 0, the
        // newest tour again. The sum is done in long long because subtracting a large negative
        // index would overflow an int.
        long long position = static_cast<long long>(n) - 1 - index;
        if (position < 0) {
            position = 0;
        }
        // A position that does not fit an int, as a very negative index produces, is refused
        // before the cast.
        ret = position > 0x7FFFFFFF ? -1 : tours->GetTourInfoByIdx(static_cast<int>(position), &rec);
    }
    vu->Release();
    *tour = rec;
    return ret;
}

int COLMgrVIVehicleUnit::GetUnitMeterTourSampleByTourIdInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                 const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                 tagTourSample_t* tour)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tourId == nullptr || tour == nullptr) {
        return -4;
    }
    IVehicleTour* t = nullptr;
    const int found = LookTour(vehicle, unit, tourId, &t);
    if (found != 0) {
        return found;
    }
    // From here on each return releases the tour.
    CTourRef ref(t);
    tagTourSample_t rec;
    std::memset(&rec, 0, sizeof(rec));
    const int ret = t->GetTourInfo(&rec);
    *tour = rec;
    return ret;
}

// The meter is looked up on the board and the core computes over this one tour at once, without
// the worker used for time ranges. ratios is filled directly by the core, so it must have room for
// the result of count partitions.
int COLMgrVIVehicleUnit::GetUnitMeterTourProportionStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                 const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                 int count,
                                                                 const tagOLMonitorItemPartitionParam_t* partitions,
                                                                 int* ratios)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tourId == nullptr || partitions == nullptr ||
        ratios == nullptr) {
        return -4;
    }
    IVehicleTour* t = nullptr;
    const int found = LookTour(vehicle, unit, tourId, &t);
    if (found != 0) {
        return found;
    }
    CTourRef ref(t);
    int idx = -1;
    if (MeterIdx(unit, meter, &idx) != 0) {
        return -1;
    }
    // Checked after the lookups, so a closed manager or an unknown tour is reported before a bad
    // count.
    if (count < 1) {
        return -4;
    }
    const auto parts = CoreParts(count, partitions);
    // parts must outlive this call, as the core reads the array through a bare pointer.
    return t->GetProportionStat(idx, count, parts.data(), ratios);
}

int COLMgrVIVehicleUnit::GetUnitMeterTourContinuousStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                 const _taguuid_t* meter, const _taguuid_t* tourId,
                                                                 int timeSpan, tagOLMonitorValueSamples_t* samples)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tourId == nullptr || samples == nullptr) {
        return -4;
    }
    IVehicleTour* t = nullptr;
    const int found = LookTour(vehicle, unit, tourId, &t);
    if (found != 0) {
        return found;
    }
    CTourRef ref(t);
    int idx = -1;
    if (MeterIdx(unit, meter, &idx) != 0) {
        return -1;
    }
    // The tour's own begin and end times become the range, so the samples span the whole tour and
    // the caller chooses only timeSpan.
    tagTourSample_t info;
    std::memset(&info, 0, sizeof(info));
    t->GetTourInfo(&info);
    tagMonitorValueSamples_t core;
    // Clearing the record matters for the steps below, which convert and free it even when the
    // core call fails.
    std::memset(&core, 0, sizeof(core));
    const int ret = t->GetContinuousStat(idx, info.nBeginTime, info.nEndTime, timeSpan, &core);
    // A failed conversion leaves samples all zero, so the caller does not see a half-filled
    // record. The returned code is still that of the core call.
    if (OLMonitorValueSamplesToIF(&core, samples) != 0) {
        std::memset(samples, 0, sizeof(*samples));
    }
    // The core's buffers are freed only after the conversion has read them.
    OLFreeCoreValueSamples(&core);
    return ret;
}

// The core's point array is handed to the caller as it is, with no copy, and is not freed here.
// The weight sections and important points differ: they are copied into interface records and the
// core's array is deleted.
int COLMgrVIVehicleUnit::GetUnitMeterTourTrackStatGeoShapesInVehicle(const _taguuid_t* vehicle,
                                                                     const _taguuid_t* unit, const _taguuid_t* meter,
                                                                     const _taguuid_t* tourId, int* count,
                                                                     tagPoint_t** points)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tourId == nullptr || count == nullptr ||
        points == nullptr) {
        return -4;
    }
    IVehicleTour* t = nullptr;
    const int found = LookTour(vehicle, unit, tourId, &t);
    if (found != 0) {
        return found;
    }
    CTourRef ref(t);
    int n = 0;
    tagPoint_t* got = nullptr;
    const int ret = t->GetTrackShapePoints(&n, &got);
    // A failing core call clears both outputs, while a failed tour lookup returns earlier and
    // leaves them alone.
    if (ret != 0) {
        *count = 0;
        *points = nullptr;
        return ret;
    }
    *count = got != nullptr && n > 0 ? n : 0;
    *points = got;
    return 0;
}

// Resolves the tour and meter, lets the core divide the track by the given partitions and returns
// the sections in a new array. On success the caller owns *sections, which was made with new[]; an
// empty result is a count of 0 with a null pointer. On failure both outputs keep their old values.
int COLMgrVIVehicleUnit::GetUnitMeterTourTrackStatWeightSectionsInVehicle(
    const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId,
    int partCount, const tagOLMonitorItemPartitionParam_t* partitions, int* count, tagOLGeoWeightSection_t** sections)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tourId == nullptr || partitions == nullptr ||
        count == nullptr || sections == nullptr) {
        return -4;
    }
    IVehicleTour* t = nullptr;
    const int found = LookTour(vehicle, unit, tourId, &t);
    if (found != 0) {
        return found;
    }
    CTourRef ref(t);
    int idx = -1;
    if (MeterIdx(unit, meter, &idx) != 0) {
        return -1;
    }
    if (partCount < 1) {
        return -4;
    }
    const auto parts = CoreParts(partCount, partitions);
    int n = 0;
    tagGeoWeightSection_t* got = nullptr;
    const int ret = t->GetTrackWeightSections(idx, partCount, parts.data(), &n, &got);
    if (ret != 0) {
        return ret;
    }
    *count = 0;
    *sections = nullptr;
    if (got != nullptr && n > 0) {
        // The interface type is separate from the core type, so fields are copied one by one; the
        // core's cnt becomes count.
        auto* copy = new tagOLGeoWeightSection_t[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i) {
            copy[i].startIdx = got[i].startIdx;
            copy[i].count = got[i].cnt;
            copy[i].weightIdx = got[i].weightIdx;
        }
        *count = n;
        *sections = copy;
    }
    // The core's array must come from new[] to match this. It also runs for an empty result, where
    // deleting null does nothing.
    delete[] got;
    return 0;
}

// Follows the same steps as the weight sections, with the same ownership and the same outputs on
// failure. The difference is the core call and the per-entry conversion.
int COLMgrVIVehicleUnit::GetUnitMeterTourTrackStatImportPoisInVehicle(
    const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId,
    int partCount, const tagOLMonitorItemPartitionParam_t* partitions, int* count, tagOLGeoImportantPoi_t** points)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || tourId == nullptr || partitions == nullptr ||
        count == nullptr || points == nullptr) {
        return -4;
    }
    IVehicleTour* t = nullptr;
    const int found = LookTour(vehicle, unit, tourId, &t);
    if (found != 0) {
        return found;
    }
    CTourRef ref(t);
    int idx = -1;
    if (MeterIdx(unit, meter, &idx) != 0) {
        return -1;
    }
    if (partCount < 1) {
        return -4;
    }
    const auto parts = CoreParts(partCount, partitions);
    int n = 0;
    tagGeoImportantPoi_t* got = nullptr;
    const int ret = t->GetTrackWeightImportPois(idx, partCount, parts.data(), &n, &got);
    if (ret != 0) {
        return ret;
    }
    *count = 0;
    *points = nullptr;
    if (got != nullptr && n > 0) {
        auto* copy = new tagOLGeoImportantPoi_t[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i) {
            // Each entry is converted by the shared helper instead of field by field. All n
            // entries are filled before the array is handed out.
            OLMeterStatValueToIF(&got[i], &copy[i]);
        }
        *count = n;
        *points = copy;
    }
    delete[] got;
    return 0;
}
