/*
 * Gives callers a board's meters with their values and statistics, and the vehicle's stored tours.
 * Meter calls lock the unit mutex, look the meter up in m_pInfo by index or uuid and hand it to
 * one shared helper, so both forms behave alike. Proportion and continuous statistics go through
 * WithReader, which wraps the meter's history in a reader of its value type. Tour calls read the
 * sample manager's list instead and take no unit mutex. The worker side enters through Update,
 * AddPollPids, SyncMeters and ForceSave, which share that mutex with the meter calls.
 */
#include "core/dashboard/CVehicleVIUnit.h"

#include <cstring>

#include "core/dashboard/CVehicleVIUnitTour.h"
#include "core/dashboard/TVVIUMISampleDataGet.h"
#include "core/dashboard/VIMeterRules.h"
#include "core/dashboard/VehicleItemSupport.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/IVehicleTourListSource.h"
#include "core/samples/SeriesStat.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

// The count starts at 1, so whoever creates the unit owns a reference and must give it back with
// Release. The board may be null; the info then holds no meters and GetUuid answers -1.
CVehicleVIUnit::CVehicleVIUnit(CVehicleToolBox* toolBox, IVIUnit* board)
    : m_hMutex(nullptr), m_nRef(1), m_pBoard(board), m_pToolBox(toolBox), m_pInfo(nullptr)
{
    m_pInfo = new CVehicleVIUnitInfo(toolBox, board);
    m_hMutex = SysCreateMutex();
    if (m_pBoard != nullptr) {
        m_pBoard->AddRef();
    }
}

CVehicleVIUnit::~CVehicleVIUnit()
{
    if (m_pBoard != nullptr) {
        m_pBoard->Release();
    }
    // Deleting the info does disk work: it saves, removes stale meter folders and prunes old
    // tours. It has its own board reference, so the release above does not take the board away
    // from it.
    delete m_pInfo;
    SysCloseMutex(m_hMutex);
}

int CVehicleVIUnit::Release()
{
    // The result is kept in a local because the member is gone once delete has run. Testing that
    // same value means only one of several releasing threads can see 0.
    const int left = --m_nRef;
    if (left == 0) {
        delete this;
    }
    return left;
}

int CVehicleVIUnit::AddRef() { return ++m_nRef; }

int CVehicleVIUnit::GetUuid(_taguuid_t* uuid)
{
    if (m_pBoard == nullptr || uuid == nullptr) {
        return -1;
    }
    return m_pBoard->GetUuid(uuid);
}

int CVehicleVIUnit::GetMeterCount(int* count)
{
    CSysAutoLock lock(m_hMutex);
    *count = m_pInfo->GetMeterCount();
    return 0;
}

int CVehicleVIUnit::GetMeterIdByIdx(int idx, _taguuid_t* out)
{
    CSysAutoLock lock(m_hMutex);
    CVehicleVIUnitMeterInfo* m = m_pInfo->GetMeterByIdx(idx);
    if (m == nullptr) {
        return -1;
    }
    *out = m->GetMeterUuid();
    return 0;
}

int CVehicleVIUnit::GetStatBeginTime(int* out)
{
    CSysAutoLock lock(m_hMutex);
    *out = m_pInfo->GetBeginTime();
    return 0;
}

int CVehicleVIUnit::GetStatUpdateTime(int* out)
{
    CSysAutoLock lock(m_hMutex);
    *out = m_pInfo->GetUpdateTime();
    return 0;
}

// Writes 0 before the null test, so an unknown meter reads as not supported next to the -1.
int CVehicleVIUnit::Support(CVehicleVIUnitMeterInfo* m, int* out)
{
    *out = 0;
    if (m == nullptr) {
        return -1;
    }
    *out = IsVehicleItemSupport(m_pToolBox, m->GetItemId());
    return 0;
}

int CVehicleVIUnit::SupportStat(CVehicleVIUnitMeterInfo* m, int stat, int* out)
{
    *out = 0;
    if (m == nullptr) {
        return -1;
    }
    *out = IsItemSupportStatValue(m->GetItemId(), stat);
    return 0;
}

// stat is a single bit: 1 current, 2 minimum, 4 maximum, 8 last, 16 average. The current value
// comes from the meter itself, the others from its statistics object. A meter without that object,
// or another stat such as 6 (2 plus 4), answers 0 and leaves out untouched, so a caller that must
// tell these cases apart has to preset out.
int CVehicleVIUnit::StatValue(CVehicleVIUnitMeterInfo* m, int stat, tagMonitorValue_t* out)
{
    if (m == nullptr) {
        return -1;
    }
    if (stat == 1) {
        *out = m->m_cur;
        return 0;
    }
    CVVIMDataBase* d = m->GetData();
    if (d == nullptr) {
        return 0;
    }
    switch (stat) {
    case 2:
        d->GetMinValue(out);
        break;
    case 4:
        d->GetMaxValue(out);
        break;
    case 8:
        d->GetLastValue(out);
        break;
    case 16:
        d->GetAvgValue(out);
        break;
    default:
        return 0;
    }
    out->iKind = m->m_nValueType;
    return 0;
}

int CVehicleVIUnit::IsMeterSupportByIdx(int idx, int* out)
{
    CSysAutoLock lock(m_hMutex);
    return Support(m_pInfo->GetMeterByIdx(idx), out);
}

int CVehicleVIUnit::IsMeterSupportById(const _taguuid_t& meter, int* out)
{
    CSysAutoLock lock(m_hMutex);
    return Support(m_pInfo->GetMeterById(meter), out);
}

int CVehicleVIUnit::IsMeterSupportStatValueByIdx(int idx, int stat, int* out)
{
    CSysAutoLock lock(m_hMutex);
    return SupportStat(m_pInfo->GetMeterByIdx(idx), stat, out);
}

int CVehicleVIUnit::IsMeterSupportStatValueById(const _taguuid_t& meter, int stat, int* out)
{
    CSysAutoLock lock(m_hMutex);
    return SupportStat(m_pInfo->GetMeterById(meter), stat, out);
}

int CVehicleVIUnit::GetMeterStatValueByIdx(int idx, int stat, tagMonitorValue_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return StatValue(m_pInfo->GetMeterByIdx(idx), stat, out);
}

int CVehicleVIUnit::GetMeterStatValueById(const _taguuid_t& meter, int stat, tagMonitorValue_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return StatValue(m_pInfo->GetMeterById(meter), stat, out);
}

// The reader lives on the stack for the length of fn, so fn must not keep the pointer. Integer,
// enum and time values share the integer reader; a value type not listed answers -1 without
// calling fn. The caller has to hold the unit mutex, since the reader works on the live meter.
int CVehicleVIUnit::WithReader(CVehicleVIUnitMeterInfo* m, const std::function<int(IAssistDataGet*)>& fn)
{
    if (m == nullptr || m->GetData() == nullptr) {
        return -1;
    }
    switch (m->m_nValueType) {
    case MONITOR_VALUE_POINT: {
        CVVIUMIPosSampleDataGet reader(m);
        return fn(&reader);
    }
    case MONITOR_VALUE_REAL: {
        CVVIUMIDoubleSampleDataGet reader(m);
        return fn(&reader);
    }
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME: {
        CVVIUMIIntSampleDataGet reader(m);
        return fn(&reader);
    }
    default:
        return -1;
    }
}

int CVehicleVIUnit::ReadMeterSeriesByIdx(int idx, const std::function<int(IAssistDataGet*)>& fn)
{
    // The lock stays held while fn runs, so a slow fn holds back the update step.
    CSysAutoLock lock(m_hMutex);
    return WithReader(m_pInfo->GetMeterByIdx(idx), fn);
}

int CVehicleVIUnit::Proportion(CVehicleVIUnitMeterInfo* m, int begin, int end, int n,
                               const tagMonitorPartitionParam_t* parts, int* ratios)
{
    return WithReader(m, [&](IAssistDataGet* reader) {
        return CalcProportionStat(reader, 0, 0, begin, end, n, parts, ratios);
    });
}

// Null arguments answer -4 before anything is touched; a missing meter answers -1. out is cleared
// between the two tests, so with -1 it holds zeros and no old samples.
int CVehicleVIUnit::Continuous(CVehicleVIUnitMeterInfo* m, int begin, int end, const int* timeSpan,
                               tagMonitorValueSamples_t* out)
{
    if (out == nullptr || timeSpan == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    return WithReader(m, [&](IAssistDataGet* reader) {
        return CalcContinuousStat(reader, 0, 0, static_cast<unsigned>(*timeSpan), begin, end, out);
    });
}

int CVehicleVIUnit::GetMeterProportionStatByIdx(int idx, int begin, int end, int n,
                                                const tagMonitorPartitionParam_t* parts, int* ratios)
{
    CSysAutoLock lock(m_hMutex);
    return Proportion(m_pInfo->GetMeterByIdx(idx), begin, end, n, parts, ratios);
}

int CVehicleVIUnit::GetMeterProportionStatById(const _taguuid_t& meter, int begin, int end, int n,
                                               const tagMonitorPartitionParam_t* parts, int* ratios)
{
    CSysAutoLock lock(m_hMutex);
    return Proportion(m_pInfo->GetMeterById(meter), begin, end, n, parts, ratios);
}

int CVehicleVIUnit::GetMeterContinuousStatByIdx(int idx, int begin, int end, const int* timeSpan,
                                                tagMonitorValueSamples_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return Continuous(m_pInfo->GetMeterByIdx(idx), begin, end, timeSpan, out);
}

int CVehicleVIUnit::GetMeterContinuousStatById(const _taguuid_t& meter, int begin, int end, const int* timeSpan,
                                               tagMonitorValueSamples_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return Continuous(m_pInfo->GetMeterById(meter), begin, end, timeSpan, out);
}

int CVehicleVIUnit::ResetStat()
{
    CSysAutoLock lock(m_hMutex);
    // This also closes the running tour in the info and saves at once. If the tour goes on, the
    // next Update begins it again from the start.
    m_pInfo->ResetStat();
    return 0;
}

int CVehicleVIUnit::Update()
{
    CSysAutoLock lock(m_hMutex);
    return m_pInfo->Update();
}

int CVehicleVIUnit::AddPollPids(_tagVSDAContentRequest_t* request)
{
    CSysAutoLock lock(m_hMutex);
    return m_pInfo->AddPollPids(request);
}

void CVehicleVIUnit::SyncMeters()
{
    CSysAutoLock lock(m_hMutex);
    m_pInfo->SyncMeters();
}

int CVehicleVIUnit::ForceSave()
{
    CSysAutoLock lock(m_hMutex);
    // Writes only what was marked since the last save, so a second call with no Update or reset in
    // between writes nothing.
    m_pInfo->Save();
    return 0;
}

namespace {

IVehicleTourListSource* TourList(CVehicleToolBox* box)
{
    return box != nullptr ? IVehicleTourListSource::FromSampleMgr(box->m_pSampleMgr) : nullptr;
}

} // namespace

int CVehicleVIUnit::GetTourCount(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = 0;
    IVehicleTourListSource* list = TourList(m_pToolBox);
    return list != nullptr ? list->GetTourCount(count) : -1;
}

int CVehicleVIUnit::GetTourCountInTimeSpan(int begin, int end, int* first, int* count)
{
    if (first == nullptr || count == nullptr) {
        return -4;
    }
    *count = 0;
    IVehicleTourListSource* list = TourList(m_pToolBox);
    return list != nullptr ? list->GetTourCountInTimeSpan(begin, end, first, count) : -1;
}

int CVehicleVIUnit::GetTourInfoByIdx(int idx, tagTourSample_t* out)
{
    IVehicleTourListSource* list = TourList(m_pToolBox);
    return list != nullptr && out != nullptr ? list->GetTourInfoByIdx(idx, out) : -1;
}

int CVehicleVIUnit::GetTourById(const _taguuid_t& tour, IVehicleTour** out)
{
    IVehicleTourListSource* list = TourList(m_pToolBox);
    ITourSample* sample = nullptr;
    if (out == nullptr || list == nullptr || list->GetTourSampleById(tour, &sample) != 0 || sample == nullptr) {
        return -1;
    }
    const int r = CreateTour(sample, out);
    // Gives back the reference that came with the lookup, whatever CreateTour answered.
    sample->Release();
    return r;
}

int CVehicleVIUnit::GetTourByIdx(int idx, IVehicleTour** out)
{
    IVehicleTourListSource* list = TourList(m_pToolBox);
    ITourSample* sample = nullptr;
    if (out == nullptr || list == nullptr || list->GetTourSampleByIdx(idx, &sample) != 0 || sample == nullptr) {
        return -1;
    }
    const int r = CreateTour(sample, out);
    sample->Release();
    return r;
}

// The new tour is handed to the caller. It gets the board as well as the sample, because its items
// are meter indexes of that board.
int CVehicleVIUnit::CreateTour(ITourSample* sample, IVehicleTour** out)
{
    if (sample == nullptr || out == nullptr) {
        return -4;
    }
    *out = new CVehicleVIUnitTour(m_pToolBox, m_pBoard, sample);
    return 0;
}

} // namespace Obd2Core
