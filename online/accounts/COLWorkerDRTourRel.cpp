/*
 * Opens one tour and answers statistic and track questions about it. BeginRelTour looks the tour
 * up in the vehicle's container and otherwise builds it from a downloaded or cached file; the
 * queries return -1 until that has succeeded, and EndRelTour gives the tour back. A query converts
 * the caller's value bands to the core's type where it takes any, asks the tour, and passes the
 * result on in the online types. GetEstimatePartionParams proposes bands in the form that the
 * proportion and track queries accept.
 */
#include "online/accounts/COLWorkerDRTourRel.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/foundation/DataPack.h"
#include "core/samples/IVehicleSampleMgr.h"
#include "core/samples/IVehicleTourContainer.h"
#include "online/accounts/COLWorkerDRDownloadTour.h"
#include "online/accounts/COLWorkerDRSearchTour.h"
#include "online/accounts/IOLDRHost.h"
#include "online/accounts/OLDRVehicleLookup.h"
#include "online/accounts/OLDRWorkerTools.h"
#include "online/core/OLRecordConverters.h"

using namespace Obd2Core;

namespace {

tagOLMonitorValue_t IntValue(int kind, int v)
{
    tagOLMonitorValue_t out{};
    out.kind = kind;
    out.iValue = v;
    return out;
}

tagOLMonitorValue_t RealValue(double v)
{
    tagOLMonitorValue_t out{};
    out.kind = 3;
    out.dValue = v;
    return out;
}

// The fixed ranges of the items whose screens have agreed bands.
struct tagFixedBands_t {
    int item;
    int real;
    int count;
    double bounds[5];
    double top;
};

const tagFixedBands_t kFixed[] = {
    {4101, 1, 6, {5, 8, 11, 14, 18}, 50},
    {4102, 1, 6, {5, 8, 11, 14, 18}, 50},
    {1052, 0, 6, {40, 60, 80, 100, 120}, 250},
    {1051, 0, 3, {2000, 4000, 0, 0, 0}, 10000},
};

tagOLMonitorValue_t BandValue(const tagFixedBands_t& f, double v)
{
    return f.real != 0 ? RealValue(v) : IntValue(0, static_cast<int>(v));
}

// Neighbouring bands share a bound that is open at the upper end and closed at the lower: with
// bounds 40, 60 and 80, the value 60 belongs to the band from 60 to 80. The first band has no
// lower limit and the last no upper one, yet both still carry a number there, 0 and top. The
// caller must provide room for f.count entries.
void WriteFixed(const tagFixedBands_t& f, tagOLMonitorItemPartitionParam_t* out)
{
    for (int i = 0; i < f.count; ++i) {
        tagOLMonitorItemPartitionParam_t& p = out[i];
        std::memset(&p, 0, sizeof(p));
        if (i == 0) {
            p.hasLower = 0;
            p.lower = BandValue(f, 0);
            p.lowerOpen = 1;
        } else {
            p.hasLower = 1;
            p.lower = BandValue(f, f.bounds[i - 1]);
        }
        if (i == f.count - 1) {
            p.hasUpper = 0;
            p.upper = BandValue(f, f.top);
            p.upperOpen = 0;
        } else {
            p.hasUpper = 1;
            p.upper = BandValue(f, f.bounds[i]);
            p.upperOpen = 1;
        }
    }
}

}  // namespace

COLWorkerDRTourRel::COLWorkerDRTourRel(IOLDRHost* host, COLWorkerDRSearchTour* search,
                                       COLWorkerDRDownloadTour* download)
    : COLWorkerDRTourRel(host, search, download, 0)
{
}

// The fuel flag is passed to the container lookup in Open. The search and download workers are
// borrowed and may be null, in which case Open skips them as a source.
COLWorkerDRTourRel::COLWorkerDRTourRel(IOLDRHost* host, COLWorkerDRSearchTour* search,
                                       COLWorkerDRDownloadTour* download, int fuel)
    : m_hMutex(SysCreateMutex()), m_bOpened(0), m_pSearch(search), m_pDownload(download), m_pTour(nullptr),
      m_pHost(host), m_bFuel(fuel)
{
}

COLWorkerDRTourRel::~COLWorkerDRTourRel()
{
    // Takes the mutex itself, so it has to run before the mutex is closed. It does no harm when no
    // tour is open.
    EndRelTour();
    SysCloseMutex(m_hMutex);
}

int COLWorkerDRTourRel::IsOpened()
{
    COLDRLock lock(m_hMutex);
    return m_bOpened;
}

int COLWorkerDRTourRel::BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour)
{
    if (vehicle == nullptr || tour == nullptr) {
        return -4;
    }
    COLDRLock lock(m_hMutex);
    if (m_bOpened != 0) {
        return -1;
    }
    return Open(vehicle, tour);
}

// Expects the mutex held and no tour open, since it overwrites m_pTour without releasing an old
// one. A failure leaves the worker closed.
int COLWorkerDRTourRel::Open(const _taguuid_t* vehicleId, const _taguuid_t* tourId)
{
    IKestrovane* vehicle = nullptr;
    if (OLDRFindVehicle(OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr), vehicleId,
                        &vehicle) != 0) {
        return -1;
    }
    IVehicleSampleMgr* samples = nullptr;
    const int got = OLDRGetSampleMgr(vehicle, &samples);
    if (got != 0) {
        return got;
    }
    IVehicleTourContainer* tours = nullptr;
    if (OLDRGetTourContainer(vehicle, m_bFuel, &tours) != 0) {
        return -1;
    }
    IVehicleTour* tour = nullptr;
    if (tours->GetTourById(*tourId, &tour) == 0 && tour != nullptr) {
        // The reference obtained from the lookup is kept here and released by EndRelTour.
        m_pTour = tour;
        m_bOpened = 1;
        return 0;
    }
    char file[SYS_MAX_PATH];
    // The finished download is tried first and the cached copy only if that fails; whichever
    // returns 0 has filled the buffer. Both calls lock the other worker's mutex while this one is
    // held, so the order is this mutex first, then theirs.
    if ((m_pDownload == nullptr || m_pDownload->GetDoneFile(tourId, file) != 0) &&
        (m_pSearch == nullptr || m_pSearch->GetCachedTourFile(tourId, file) != 0)) {
        return -1;
    }
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    pack.isFile = 1;
    // Copies a fixed number of bytes, so pack.path must not be larger than the SYS_MAX_PATH bytes
    // of file.
    std::memcpy(pack.path, file, sizeof(pack.path));
    ITourSample* sample = nullptr;
    int ret = samples->CreateTourSampleFromPack(&pack, &sample);
    if (ret == 0 && sample != nullptr) {
        ret = tours->CreateTour(sample, &tour);
    } else if (ret == 0) {
        // Success without a sample counts as a failure, so that CreateTour is not given a null
        // sample.
        ret = -1;
    }
    if (sample != nullptr) {
        // The sample is needed only to create the tour, and this reference is dropped whether or
        // not that worked.
        sample->Release();
    }
    // Covers an error that still left a tour behind, which is released, and a success without a
    // tour, which becomes -1.
    if (ret != 0 || tour == nullptr) {
        if (tour != nullptr) {
            tour->Release();
        }
        return ret != 0 ? ret : -1;
    }
    m_pTour = tour;
    m_bOpened = 1;
    return 0;
}

int COLWorkerDRTourRel::EndRelTour()
{
    COLDRLock lock(m_hMutex);
    if (m_pTour != nullptr) {
        m_pTour->Release();
        m_pTour = nullptr;
    }
    m_bOpened = 0;
    return 0;
}

bool COLWorkerDRTourRel::Convert(int count, const tagOLMonitorItemPartitionParam_t* params,
                                 std::vector<tagMonitorPartitionParam_t>* out)
{
    // A negative count would turn into a huge size in the cast below. Zero is accepted and gives
    // an empty vector.
    if (count < 0) {
        return false;
    }
    out->assign(static_cast<size_t>(count), tagMonitorPartitionParam_t{});
    for (int i = 0; i < count; ++i) {
        OLStatPartitionFromIF(&params[i], &(*out)[static_cast<size_t>(i)]);
    }
    return true;
}

int COLWorkerDRTourRel::IsSupportItem(int itemId, int* supported)
{
    if (supported == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr) {
        return -1;
    }
    return m_pTour->IsSupportItem(itemId, supported);
}

// On entry *count is the capacity of params, on return the number of bands. Items with a fixed row
// get that row, others get bands derived from the whole tour's values: one band per distinct value
// for enumerations, up to three bands of equal width for numbers.
int COLWorkerDRTourRel::GetEstimatePartionParams(int itemId, int timeSpanKind, int* count,
                                                 tagOLMonitorItemPartitionParam_t* params)
{
    if (count == nullptr || params == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr || *count <= 0) {
        return -1;
    }
    const int capacity = *count;
    for (const auto& f : kFixed) {
        // A fixed row is used whole or not at all: a six-band item asked with capacity 3 falls
        // through to the bands computed from the data.
        if (f.item == itemId && capacity >= f.count) {
            WriteFixed(f, params);
            *count = f.count;
            return 0;
        }
    }
    tagMonitorValueSamples_t series;
    std::memset(&series, 0, sizeof(series));
    int ret = m_pTour->GetContinuousStat(itemId, 0, INT_MAX, timeSpanKind, &series);
    if (ret != 0) {
        // The series is freed on each way out, and always after the last read of its values,
        // because v points into it.
        OLFreeCoreValueSamples(&series);
        return ret;
    }
    const int kind = static_cast<int>(series.uKind);
    const int n = series.pValues != nullptr ? series.nCount : 0;
    if (kind == MONITOR_VALUE_ENUM) {
        std::vector<int> distinct;
        const auto* v = static_cast<const int32_t*>(series.pValues);
        for (int i = 0; i < n; ++i) {
            if (std::find(distinct.begin(), distinct.end(), v[i]) == distinct.end()) {
                distinct.push_back(v[i]);
            }
        }
        OLFreeCoreValueSamples(&series);
        const int m = static_cast<int>(distinct.size());
        *count = m;
        // *count already holds the number needed, so after -19 the caller can come back with a
        // larger array. Nothing has been written to params.
        if (m > capacity) {
            return -19;
        }
        std::sort(distinct.begin(), distinct.end());
        for (int i = 0; i < m; ++i) {
            tagOLMonitorItemPartitionParam_t& p = params[i];
            std::memset(&p, 0, sizeof(p));
            p.hasLower = 1;
            p.lower = IntValue(1, distinct[static_cast<size_t>(i)]);
            // Each band runs from one value up to, but not including, the next, and the last has
            // no upper limit. Values 3, 1, 3, 5 give 1 to 3, 3 to 5, and 5 upwards.
            if (i + 1 < m) {
                p.hasUpper = 1;
                p.upper = IntValue(1, distinct[static_cast<size_t>(i) + 1]);
                p.upperOpen = 1;
            }
        }
        return 0;
    }
    if (kind > MONITOR_VALUE_REAL || n <= 0) {
        // Points have no order to split; an empty series gives nothing to split.
        OLFreeCoreValueSamples(&series);
        *count = 0;
        return -1;
    }
    // The capacity was checked to be positive, so there is at least one part and the divisions
    // below are sound.
    int parts = std::min(capacity, 3);
    if (kind == MONITOR_VALUE_REAL) {
        const auto* v = static_cast<const double*>(series.pValues);
        double lo = v[0];
        double hi = v[0];
        for (int i = 1; i < n; ++i) {
            lo = std::min(lo, v[i]);
            hi = std::max(hi, v[i]);
        }
        OLFreeCoreValueSamples(&series);
        // Values that agree when cut to three decimals count as equal, which avoids bands of
        // almost no width. For example 2.5001 and 2.5004 both become 2500 and share one closed
        // band.
        if (static_cast<long long>(lo * 1000) == static_cast<long long>(hi * 1000)) {
            tagOLMonitorItemPartitionParam_t& p = params[0];
            std::memset(&p, 0, sizeof(p));
            p.hasLower = 1;
            p.hasUpper = 1;
            p.lower = RealValue(lo);
            p.upper = RealValue(hi);
            *count = 1;
            return 0;
        }
        const double width = (hi - lo) / parts;
        for (int i = 0; i < parts; ++i) {
            tagOLMonitorItemPartitionParam_t& p = params[i];
            std::memset(&p, 0, sizeof(p));
            const double lower = lo + i * width;
            // The outer bands are unlimited outwards but still carry lo and hi as numbers. With
            // values from 0 to 9 and three parts the bands are below 3, 3 to 6, and 6 upwards.
            p.hasLower = i > 0 ? 1 : 0;
            p.lower = RealValue(lower);
            const bool last = i == parts - 1;
            p.hasUpper = last ? 0 : 1;
            p.upper = RealValue(last ? hi : lower + width);
            p.upperOpen = last ? 0 : 1;
        }
        *count = parts;
        return 0;
    }
    const auto* v = static_cast<const int32_t*>(series.pValues);
    long long lo = v[0];
    long long hi = v[0];
    for (int i = 1; i < n; ++i) {
        lo = std::min<long long>(lo, v[i]);
        hi = std::max<long long>(hi, v[i]);
    }
    OLFreeCoreValueSamples(&series);
    // Counts the whole numbers from lo to hi inclusive, in 64 bits because the difference of two
    // 32-bit values can exceed an int.
    const long long span = hi - lo + 1;
    // There are never more bands than whole numbers: 10 to 11 has a span of 2, so three parts
    // become two, 10 up to 11 and 11 alone.
    if (parts > span) {
        parts = static_cast<int>(span);
    }
    if (parts < 1) {
        *count = 0;
        return 0;
    }
    const double width = static_cast<double>(span) / parts;
    for (int i = 0; i < parts; ++i) {
        tagOLMonitorItemPartitionParam_t& p = params[i];
        std::memset(&p, 0, sizeof(p));
        const int lower = static_cast<int>(static_cast<double>(lo) + i * width);
        const bool last = i == parts - 1;
        p.hasLower = 1;
        p.hasUpper = 1;
        p.lower = IntValue(kind, lower);
        p.upper = IntValue(kind, last ? static_cast<int>(hi) : static_cast<int>(lower + width));
        p.upperOpen = last ? 0 : 1;
    }
    *count = parts;
    return 0;
}

int COLWorkerDRTourRel::GetProportionStat(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                          int* ratios)
{
    if (params == nullptr || ratios == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr) {
        return -1;
    }
    std::vector<tagMonitorPartitionParam_t> parts;
    if (!Convert(count, params, &parts)) {
        return -4;
    }
    // Ratios are collected here first, so the caller's array stays unchanged when the tour reports
    // an error.
    std::vector<int> got(static_cast<size_t>(count), 0);
    const int ret = m_pTour->GetProportionStat(itemId, count, parts.data(), got.data());
    if (ret == 0) {
        std::copy(got.begin(), got.end(), ratios);
    }
    return ret;
}

int COLWorkerDRTourRel::GetContinuousStat(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr) {
        return -1;
    }
    tagMonitorValueSamples_t series;
    std::memset(&series, 0, sizeof(series));
    int ret = m_pTour->GetContinuousStat(itemId, 0, INT_MAX, timeSpanKind, &series);
    if (ret == 0) {
        ret = OLMonitorValueSamplesToIF(&series, out);
    }
    // Runs after a failure too, and only once the conversion has finished reading the series.
    OLFreeCoreValueSamples(&series);
    return ret;
}

// On success the tour's own array is passed on without a copy and belongs to the caller, who
// releases it with delete[]. A null array is reported with a count of 0.
int COLWorkerDRTourRel::GetTrackShapePoints(int* count, tagPoint_t** points)
{
    if (count == nullptr || points == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr) {
        return -1;
    }
    int n = 0;
    tagPoint_t* got = nullptr;
    const int ret = m_pTour->GetTrackShapePoints(&n, &got);
    // A failed computation hands out nothing: whatever it left in the
    // pointer is not the caller's.
    if (ret != 0 || n < 0) {
        // A negative count with a success code is treated as an error; the array is then ours to
        // free, because the caller gets none.
        if (ret == 0) {
            delete[] got;
        }
        *count = 0;
        *points = nullptr;
        return ret != 0 ? ret : -1;
    }
    *count = got != nullptr ? n : 0;
    *points = got;
    return 0;
}

// The sections are copied field by field into a new array that the caller must delete[]. Once the
// arguments and the open tour are accepted, both outputs are cleared, so an error or an empty
// result leaves a count of 0 and a null pointer.
int COLWorkerDRTourRel::GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                               int* sectionCount, tagOLGeoWeightSection_t** sections)
{
    if (params == nullptr || sectionCount == nullptr || sections == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr) {
        return -1;
    }
    *sectionCount = 0;
    *sections = nullptr;
    std::vector<tagMonitorPartitionParam_t> parts;
    if (!Convert(count, params, &parts)) {
        return -4;
    }
    int n = 0;
    tagGeoWeightSection_t* got = nullptr;
    const int ret = m_pTour->GetTrackWeightSections(itemId, count, parts.data(), &n, &got);
    if (ret == 0 && got != nullptr && n > 0) {
        auto* copy = new tagOLGeoWeightSection_t[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i) {
            copy[i].startIdx = got[i].startIdx;
            copy[i].count = got[i].cnt;
            copy[i].weightIdx = got[i].weightIdx;
        }
        *sections = copy;
        *sectionCount = n;
    }
    // The tour's array is freed after a success even if it held nothing to copy; after an error
    // its pointer is not touched.
    if (ret == 0) {
        delete[] got;
    }
    return ret;
}

// Follows the same ownership rules as GetTrackWeightSections: the caller gets a new array to
// delete[], or null with a count of 0, and the tour's own array is freed here after a success.
int COLWorkerDRTourRel::GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                                 int* poiCount, tagOLGeoImportantPoi_t** pois)
{
    if (params == nullptr || poiCount == nullptr || pois == nullptr) {
        return -4;
    }
    if (m_bOpened == 0 || m_pTour == nullptr) {
        return -1;
    }
    *poiCount = 0;
    *pois = nullptr;
    std::vector<tagMonitorPartitionParam_t> parts;
    if (!Convert(count, params, &parts)) {
        return -4;
    }
    int n = 0;
    tagGeoImportantPoi_t* got = nullptr;
    const int ret = m_pTour->GetTrackWeightImportPois(itemId, count, parts.data(), &n, &got);
    if (ret == 0 && got != nullptr && n > 0) {
        auto* copy = new tagOLGeoImportantPoi_t[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i) {
            OLMeterStatValueToIF(&got[i], &copy[i]);
        }
        *pois = copy;
        *poiCount = n;
    }
    if (ret == 0) {
        delete[] got;
    }
    return ret;
}
