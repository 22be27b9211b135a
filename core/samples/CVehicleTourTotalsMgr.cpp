/*
 * Keeps a vehicle's drive and fuel totals in step with its tours. Process compares the tour now
 * being recorded with the remembered one and starts, updates or closes both the running record and
 * the accumulated totals accordingly. Init has to come first: it creates those records and checks
 * the totals against the stored tours. The list queries go straight to the tour list behind the
 * tool box, and a stored sample becomes a tour through the derived class's NewTour.
 */
#include "core/samples/CVehicleTourTotalsMgr.h"

#include <climits>
#include <cstring>

#include "core/link/CVehicleToolBox.h"
#include "core/samples/CVDRAddInfo.h"
#include "core/samples/IVehicleRecordingTourSource.h"
#include "core/samples/IVehicleTourListSource.h"
#include "core/samples/VDRRunningTour.h"

namespace Obd2Core {

CVehicleTourTotalsMgr::CVehicleTourTotalsMgr() : m_hListenMutex(SysCreateMutex()), m_hMutex(SysCreateMutex()) {}

// The records and the remembered tour are given up in Uninit, not here: OnUninit is virtual, and
// from this destructor a call would no longer reach the derived class.
CVehicleTourTotalsMgr::~CVehicleTourTotalsMgr()
{
    SysCloseMutex(m_hMutex);
    SysCloseMutex(m_hListenMutex);
}

// Looked up anew on every call, so no list pointer has to be kept valid. Null while no tool box is
// set.
IVehicleTourListSource* CVehicleTourTotalsMgr::TourList() const
{
    return m_pBox != nullptr ? IVehicleTourListSource::FromSampleMgr(m_pBox->m_pSampleMgr) : nullptr;
}

void CVehicleTourTotalsMgr::Notify()
{
    SysLockMutex(m_hListenMutex);
    NotifyListener();
    SysUnlockMutex(m_hListenMutex);
}

int CVehicleTourTotalsMgr::GetTourCount(int* count)
{
    if (m_nInit == 0) return -1;
    IVehicleTourListSource* list = TourList();
    return list != nullptr ? list->GetTourCount(count) : -1;
}

int CVehicleTourTotalsMgr::GetTourCountInTimeSpan(int begin, int end, int* first, int* count)
{
    if (m_nInit == 0) return -1;
    IVehicleTourListSource* list = TourList();
    return list != nullptr ? list->GetTourCountInTimeSpan(begin, end, first, count) : -1;
}

int CVehicleTourTotalsMgr::GetTourInfoByIdx(int idx, tagTourSample_t* out)
{
    if (m_nInit == 0) return -1;
    IVehicleTourListSource* list = TourList();
    return list != nullptr ? list->GetTourInfoByIdx(idx, out) : -1;
}

int CVehicleTourTotalsMgr::GetTourById(const _taguuid_t& tour, IVehicleTour** out)
{
    if (out == nullptr) return -4;
    if (m_nInit == 0) return -1;
    IVehicleTourListSource* list = TourList();
    if (list == nullptr) return -1;
    ITourSample* sample = nullptr;
    const int r = list->GetTourSampleById(tour, &sample);
    *out = nullptr;
    if (sample != nullptr) {
        *out = NewTour(m_pBox, sample);
        // The lookup's reference can go, since a tour built on CVehicleTour adds its own in the
        // constructor.
        sample->Release();
    }
    // A lookup that succeeds without yielding a tour becomes -1, so an answer of 0 guarantees a
    // non-null *out. The list's other codes pass through unchanged.
    return r == 0 && *out == nullptr ? -1 : r;
}

int CVehicleTourTotalsMgr::GetTourByIdx(int idx, IVehicleTour** out)
{
    if (out == nullptr) return -4;
    if (m_nInit == 0) return -1;
    IVehicleTourListSource* list = TourList();
    if (list == nullptr) return -1;
    ITourSample* sample = nullptr;
    const int r = list->GetTourSampleByIdx(idx, &sample);
    *out = nullptr;
    if (sample != nullptr) {
        *out = NewTour(m_pBox, sample);
        sample->Release();
    }
    return r == 0 && *out == nullptr ? -1 : r;
}

// Works without Init, unlike the lookups, and leaves the caller's reference on the sample alone.
int CVehicleTourTotalsMgr::CreateTour(ITourSample* sample, IVehicleTour** out)
{
    if (sample == nullptr || out == nullptr) return -4;
    *out = NewTour(m_pBox, sample);
    return 0;
}

int CVehicleTourTotalsMgr::Init(CVehicleToolBox* toolBox)
{
    SysLockMutex(m_hMutex);
    // A second Init changes nothing and still answers 0; the first tool box stays in use.
    if (m_nInit == 0) {
        m_pBox = toolBox;
        m_pRunning = new tagVDRRunningTour_t();
        m_pAddInfo = NewAddInfo(toolBox);
        // Needs the tool box to find the list and m_pAddInfo to compare with, so both are set
        // before it.
        CheckTotals();
        OnInit();
        // Set last, because several calls test this flag without the mutex and must not get
        // through while the records are half built.
        m_nInit = 1;
    }
    SysUnlockMutex(m_hMutex);
    return 0;
}

int CVehicleTourTotalsMgr::Uninit()
{
    SysLockMutex(m_hMutex);
    if (m_nInit != 0) {
        // Runs first, while the records and the remembered tour still exist.
        OnUninit();
        delete m_pRunning;
        m_pRunning = nullptr;
        delete m_pAddInfo;  // saves, forced
        m_pAddInfo = nullptr;
        if (m_pTour != nullptr) {
            m_pTour->Release();
            m_pTour = nullptr;
        }
        m_nInit = 0;
    }
    SysUnlockMutex(m_hMutex);
    return 0;
}

void CVehicleTourTotalsMgr::CheckTotals()
{
    IVehicleTourListSource* list = TourList();
    int count = 0;
    if (list == nullptr || list->GetTourCount(&count) != 0) {
        return;
    }
    const int damaged = m_pAddInfo->IsDamaged();
    // Damaged totals are rebuilt from all stored tours, hence the lowest possible limit. Intact
    // ones are compared only with tours begun since their own start: with totals counting from
    // 1000, a tour begun at 900 is left out and one begun at 1000 is included.
    const int64_t since = damaged != 0 ? INT64_MIN : static_cast<int64_t>(m_pAddInfo->GetBeginTime());
    // Summed wide: the records are outside data, and their sum must not wrap.
    int64_t distance = 0;
    int64_t driveTime = 0;
    int64_t idleTime = 0;
    double fuel[4] = {};
    // Starts at the present, so a rebuild that finds no tour counts from now.
    int64_t oldest = SysGetTime();
    for (int i = 0; i < count; ++i) {
        tagTourSample_t t;
        std::memset(&t, 0, sizeof(t));
        if (list->GetTourInfoByIdx(i, &t) != 0 || static_cast<int64_t>(t.nBeginTime) < since) {
            continue;
        }
        tagVDRRunningTour_t one{};
        VDRRunningStart(&one, t);
        // A tour record is outside data too: a figure out of range (a cost
        // of a negative price) adds nothing, its other figures count.
        CVDRAddInfo::KeepInRange(&one.values);
        distance += one.values.driveDistance;
        driveTime += one.values.driveTime;
        idleTime += one.values.idlingTime;
        fuel[0] += one.values.idlingFuel;
        fuel[1] += one.values.driveFuel;
        fuel[2] += one.values.idlingFuelSpend;
        fuel[3] += one.values.driveFuelSpend;
        if (t.nBeginTime < oldest) {
            oldest = t.nBeginTime;
        }
    }
    // Stops at the top of the field: a sum of 3000000000 is stored as 2147483647 instead of
    // turning negative.
    auto clampInt = [](int64_t v) { return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v); };
    // The cap lies just below the largest float, so a huge sum stays finite after the conversion.
    auto clampFloat = [](double v) { return static_cast<float>(v > 3.0e38 ? 3.0e38 : v); };
    tagVDRTourInfo_t sum;
    std::memset(&sum, 0, sizeof(sum));
    sum.driveDistance = clampInt(distance);
    sum.driveTime = clampInt(driveTime);
    sum.idlingTime = clampInt(idleTime);
    sum.idlingFuel = clampFloat(fuel[0]);
    sum.driveFuel = clampFloat(fuel[1]);
    sum.idlingFuelSpend = clampFloat(fuel[2]);
    sum.driveFuelSpend = clampFloat(fuel[3]);
    if (damaged != 0) {
        // Only a rebuild carries a begin time; for CatchUp the field stays 0.
        sum.beginTime = static_cast<uint32_t>(oldest > 0 ? oldest : 0);
        m_pAddInfo->Rebuild(sum);
    } else {
        m_pAddInfo->CatchUp(sum);
    }
}

// Expects the state mutex to be held and m_pTour to be set. The tour is not asked for its record
// again, so the running figures are those of the last turn that saw it.
void CVehicleTourTotalsMgr::EndTour()
{
    VDRRunningStop(m_pRunning);
    m_pAddInfo->OnTourEnd();
    m_pTour->Release();
    m_pTour = nullptr;
}

// Decides by the sample's identity: the same one updates, another one closes the old tour and
// begins the new, none closes the old. If tour A gives way to B between two turns, one turn does
// both steps and notifies once.
int CVehicleTourTotalsMgr::Process()
{
    if (m_nInit == 0) {
        return -1;
    }
    int changed = 0;
    SysLockMutex(m_hMutex);
    IVehicleRecordingTourSource* source =
        m_pBox != nullptr ? IVehicleRecordingTourSource::FromSampleMgr(m_pBox->m_pSampleMgr) : nullptr;
    ITourSample* tour = nullptr;
    // A failed lookup counts as no recording tour, so a remembered tour is then closed.
    if (source != nullptr && source->GetRecordingTourSample(&tour) != 0) {
        tour = nullptr;
    }
    if (tour != nullptr) {
        tagTourSample_t rec;
        std::memset(&rec, 0, sizeof(rec));
        tour->GetTourInfo(&rec);
        if (tour == m_pTour) {
            VDRRunningUpdate(m_pRunning, rec);
            m_pAddInfo->OnTourUpdate(rec);
        } else {
            if (m_pTour != nullptr) {
                EndTour();
            }
            m_pTour = tour;
            // Besides the lookup's reference released below. It keeps the sample alive, so its
            // address cannot be reused by a later tour that would then pass for this one.
            m_pTour->AddRef();
            VDRRunningStart(m_pRunning, rec);
            m_pAddInfo->OnTourBegin(rec);
        }
        changed = 1;
        tour->Release();
    } else if (m_pTour != nullptr) {
        EndTour();
        changed = 1;
    }
    SysUnlockMutex(m_hMutex);
    if (changed != 0) {
        Notify();
    }
    return 0;
}

// No content is asked for here: the given records go back zeroed, with -17 in every case.
int CVehicleTourTotalsMgr::GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    if (first != nullptr) std::memset(first, 0, sizeof(*first));
    if (second != nullptr) std::memset(second, 0, sizeof(*second));
    return -17;
}

int CVehicleTourTotalsMgr::GetInstantRequest(_tagVSDAContentRequest_t* request)
{
    if (request != nullptr) std::memset(request, 0, sizeof(*request));
    return -17;
}

int CVehicleTourTotalsMgr::Pause()
{
    // Without the state mutex: the totals have their own.
    CVDRAddInfo* info = m_pAddInfo;
    if (m_nInit != 0 && info != nullptr) {
        info->Save(1);
    }
    return 0;
}

int CVehicleTourTotalsMgr::ForceSaveToFileSys()
{
    SysLockMutex(m_hMutex);
    if (m_nInit != 0) {
        m_pAddInfo->Save(1);
    }
    SysUnlockMutex(m_hMutex);
    return 0;
}

int CVehicleTourTotalsMgr::GetAddTotals(tagVDRTourInfo_t* out)
{
    if (out == nullptr) return -4;
    SysLockMutex(m_hMutex);
    const int r = m_nInit != 0 ? 0 : -1;
    if (r == 0) m_pAddInfo->GetAddTourInfo(out);
    SysUnlockMutex(m_hMutex);
    return r;
}

int CVehicleTourTotalsMgr::GetCurTotals(tagVDRTourInfo_t* out)
{
    if (out == nullptr) return -4;
    SysLockMutex(m_hMutex);
    const int r = m_nInit != 0 ? 0 : -1;
    // Copied under the mutex, so the figures all belong to the same turn of Process.
    if (r == 0) *out = m_pRunning->values;
    SysUnlockMutex(m_hMutex);
    return r;
}

int CVehicleTourTotalsMgr::ClearAddTotals()
{
    SysLockMutex(m_hMutex);
    const int r = m_nInit != 0 ? 0 : -1;
    if (r == 0) m_pAddInfo->Clear();
    SysUnlockMutex(m_hMutex);
    if (r == 0) Notify();
    return r;
}

int CVehicleTourTotalsMgr::ClearCurTotals()
{
    SysLockMutex(m_hMutex);
    const int r = m_nInit != 0 ? 0 : -1;
    // Touches the running record alone; the accumulated totals keep what the tour has added to
    // them.
    if (r == 0) VDRRunningRestart(m_pRunning);
    SysUnlockMutex(m_hMutex);
    if (r == 0) Notify();
    return r;
}

} // namespace Obd2Core
