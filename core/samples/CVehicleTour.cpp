/*
 * Answers questions about single items of one tour: support, extremes, shares, time series and
 * sections of the track. Resolve turns an item id into a series adapter with a type and sub, using
 * the hooks that each derived tour kind supplies. The statistic methods then hand that adapter to
 * shared calculations or walk it themselves. The tour sample is held by a reference for the
 * object's whole life, and without a sample the queries fail or come back empty.
 */
#include "core/samples/CVehicleTour.h"

#include <cstring>

#include "core/samples/ContainerAssistDataGet.h"
#include "core/samples/SeriesStat.h"

namespace Obd2Core {

// The item's series: one adapter per container kind, get points at the one in use.
struct CVehicleTour::tagResolved_t {
    CESContainerAssistDataGet es{nullptr};
    CPSContainerAssistDataGet ps{nullptr};
    CVSContainerAssistDataGet vs{nullptr};
    CApplyContainerAssistDataGet apply{nullptr};
    // Points at one of the adapters in this same struct, so a resolved struct must not be copied:
    // the copy's get would still point into the original.
    IAssistDataGet* get = nullptr;
    int type = 0;
    int sub = 0;
};

// The count starts at 1, which is the creator's own reference.
CVehicleTour::CVehicleTour(CVehicleToolBox* box, ITourSample* sample) : m_pBox(box), m_nRef(1), m_pSample(sample)
{
    if (m_pSample != nullptr) {
        m_pSample->AddRef();
    }
}

CVehicleTour::~CVehicleTour()
{
    if (m_pSample != nullptr) {
        m_pSample->Release();
    }
}

int CVehicleTour::Release()
{
    // The count is kept in a local because the member no longer exists after delete this.
    const int left = --m_nRef;
    if (left == 0) {
        delete this;
    }
    return left;
}

int CVehicleTour::AddRef()
{
    return ++m_nRef;
}

int CVehicleTour::GetTourId(_taguuid_t* out)
{
    return m_pSample != nullptr ? m_pSample->GetTourId(out) : -1;
}

int CVehicleTour::GetTourInfo(tagTourSample_t* out)
{
    return m_pSample != nullptr ? m_pSample->GetTourInfo(out) : -1;
}

// The classes are asked in a fixed order and the first to claim the id decides. For a fuel tour
// the first three decline every id, so item 6 reaches the last branch and becomes
// APPLY_TYPE_TOTAL_FUEL with sub 0.
int CVehicleTour::Resolve(int item, tagResolved_t* out)
{
    if (m_pSample == nullptr) {
        return -4;
    }
    if (IsESItem(item) == 1) {
        IESSampleContainer* c = nullptr;
        if (m_pSample->GetESContainer(&c) != 0 || GetESItemSource(item, &out->type, &out->sub) != 0) {
            return -4;
        }
        out->es = CESContainerAssistDataGet(c);
        out->get = &out->es;
    } else if (IsPSItem(item) == 1) {
        IPSSampleContainer* c = nullptr;
        if (m_pSample->GetPSContainer(&c) != 0 || GetPSItemSource(item, &out->type, &out->sub) != 0) {
            return -4;
        }
        out->ps = CPSContainerAssistDataGet(c);
        out->get = &out->ps;
    } else if (IsVSItem(item) == 1) {
        IVSSampleContainer* c = nullptr;
        if (m_pSample->GetVSContainer(&c) != 0 || GetVSItemSource(item, &out->type, &out->sub) != 0) {
            return -4;
        }
        out->vs = CVSContainerAssistDataGet(c);
        out->get = &out->vs;
    } else {
        // Whatever no other class claims is looked up as a derived item; the
        // kind's table answers -4 for an id it has no row for.
        IApplySampleContainer* c = nullptr;
        if (m_pSample->GetApplyContainer(&c) != 0 || GetApplyItemSource(item, &out->type, &out->sub) != 0) {
            return -4;
        }
        out->apply = CApplyContainerAssistDataGet(c);
        out->get = &out->apply;
    }
    return 0;
}

IPSSampleContainer* CVehicleTour::Track()
{
    IPSSampleContainer* c = nullptr;
    if (m_pSample == nullptr || m_pSample->GetPSContainer(&c) != 0) {
        return nullptr;
    }
    return c;
}

int CVehicleTour::IsSupportItem(int item, int* supported)
{
    if (supported == nullptr) {
        return -4;
    }
    tagResolved_t r;
    if (Resolve(item, &r) != 0) {
        *supported = 0;
        return -4;
    }
    *supported = r.get->IsSupportItem(r.type, r.sub) != 0 ? 1 : 0;
    return 0;
}

int CVehicleTour::GetProportionStat(int item, int n, const tagMonitorPartitionParam_t* parts, int* ratios)
{
    if (n < 1 || parts == nullptr || ratios == nullptr) {
        return -4;
    }
    tagResolved_t r;
    if (Resolve(item, &r) != 0) {
        // Cleared so that a caller who ignores the -4 reads zero shares. After bad arguments the
        // array is not touched.
        std::memset(ratios, 0, sizeof(int) * static_cast<size_t>(n));
        return -4;
    }
    CalcProportionStat(r.get, r.type, r.sub, 0, kSeriesWholeEnd, n, parts, ratios);
    return 0;
}

namespace {

// Widens min and max by one value, comparing only the field that its kind uses, so both must
// already hold a value of that kind. Points are folded by axis and give the corners of a box:
// (1,5) and (3,2) lead to min (1,2) and max (3,5), neither of which need be a real point. Other
// kinds leave the bounds as they are.
void Fold(const tagMonitorValue_t& v, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    switch (v.iKind) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        if (v.iValue < min->iValue) min->iValue = v.iValue;
        if (v.iValue > max->iValue) max->iValue = v.iValue;
        break;
    case MONITOR_VALUE_REAL:
        if (v.dValue < min->dValue) min->dValue = v.dValue;
        if (v.dValue > max->dValue) max->dValue = v.dValue;
        break;
    case MONITOR_VALUE_POINT:
        if (v.ptValue.x < min->ptValue.x) min->ptValue.x = v.ptValue.x;
        if (v.ptValue.y < min->ptValue.y) min->ptValue.y = v.ptValue.y;
        if (v.ptValue.x > max->ptValue.x) max->ptValue.x = v.ptValue.x;
        if (v.ptValue.y > max->ptValue.y) max->ptValue.y = v.ptValue.y;
        break;
    default:
        break;
    }
}

} // namespace

int CVehicleTour::GetItemMinMax(int item, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) {
        return -4;
    }
    tagResolved_t r;
    if (Resolve(item, &r) != 0) {
        return -4;
    }
    if (r.get->IsSupportItem(r.type, r.sub) == 0) {
        return -20;
    }
    const int n = r.get->GetCount();
    bool first = true;
    for (int i = 0; i < n; ++i) {
        tagMonitorValueSample_t s;
        if (r.get->GetValue(i, r.type, r.sub, &s) != 0) {
            continue; // a gap: no value of the car's to start from or to fold
        }
        // The first readable value seeds both bounds, so no artificial start value can win: after
        // a gap, 5, 3 and 9 give 3 and 9. If nothing is readable, min and max keep what the caller
        // put in them and the result is still 0.
        if (first) {
            *min = s.stValue;
            *max = s.stValue;
            first = false;
        }
        Fold(s.stValue, min, max);
    }
    return 0;
}

int CVehicleTour::GetContinuousStat(int item, int begin, int end, int step, tagMonitorValueSamples_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    tagResolved_t r;
    if (Resolve(item, &r) != 0) {
        // An item that cannot be resolved leaves a zeroed result; otherwise begin, end and step go
        // to the calculation unchecked.
        std::memset(out, 0, sizeof(*out));
        return -4;
    }
    CalcContinuousStat(r.get, r.type, r.sub, static_cast<unsigned>(step), begin, end, out);
    return 0;
}

int CVehicleTour::GetTrackShapePoints(int* count, tagPoint_t** points)
{
    if (count == nullptr || points == nullptr) {
        return -4;
    }
    IPSSampleContainer* c = nullptr;
    int n = 0;
    if (m_pSample != nullptr && m_pSample->GetPSContainer(&c) == 0 && c != nullptr) {
        c->GetCount(&n);
    }
    *count = n;
    *points = new tagPoint_t[static_cast<size_t>(n)]();
    // The array is new for each call and the caller must free it with delete[], even when n is 0.
    // Its points start zeroed, so an unreadable sample stays at zero and the indexes still match
    // the track. c may be null only when n is 0, and then the loop does not run.
    for (int i = 0; i < n; ++i) {
        tagPSSample_t s;
        std::memset(&s, 0, sizeof(s));
        if (c->GetSample(i, &s) == 0) {
            (*points)[i] = s.ptPos;
        }
    }
    return 0;
}

int CVehicleTour::GetTrackWeightSections(int item, int n, const tagMonitorPartitionParam_t* parts, int* count,
                                         tagGeoWeightSection_t** sections)
{
    IPSSampleContainer* c = Track();
    tagResolved_t r;
    // Both the track and the item are needed; if either is missing, count and sections are left
    // untouched.
    if (c == nullptr || Resolve(item, &r) != 0) {
        return -4;
    }
    CPSContainerAssistDataGet track(c);
    return CalcTrackWeightSections(&track, r.get, r.type, r.sub, 0, kSeriesWholeEnd, n, parts, count,
                                   sections);
}

int CVehicleTour::GetTrackWeightImportPois(int item, int n, const tagMonitorPartitionParam_t* parts, int* count,
                                           tagGeoImportantPoi_t** pois)
{
    IPSSampleContainer* c = Track();
    tagResolved_t r;
    if (c == nullptr || Resolve(item, &r) != 0) {
        return -4;
    }
    // The positions get an adapter of their own, because r.get may stand on a different container,
    // such as the derived figures of a fuel item.
    CPSContainerAssistDataGet track(c);
    return CalcTrackWeightImportPois(&track, r.get, r.type, r.sub, 0, kSeriesWholeEnd, n, parts, count,
                                     pois);
}

} // namespace Obd2Core
