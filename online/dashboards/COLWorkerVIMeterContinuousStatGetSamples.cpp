/*
 * Computes a meter's series of period values away from the logic thread and hands it to a sink.
 * Begin stores the request, a Run step copies it and starts the computation, and a later step
 * delivers the series and frees it; the request then stays done until End. The mutex guards the
 * request, while m_computed and m_nComputed belong to the statistic thread until it is idle. End
 * does not stop a running computation, it only keeps the result from being delivered.
 */
#include "online/dashboards/COLWorkerVIMeterContinuousStatGetSamples.h"

#include <cstring>

#include "core/dashboard/IVehicleVIUnit.h"
#include "online/core/IOLIFContinuousStatSink.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/OLVIMeterStatLookup.h"

COLWorkerVIMeterContinuousStatGetSamples::COLWorkerVIMeterContinuousStatGetSamples(Obd2Core::ICtrl* core)
    : m_hMutex(SysCreateMutex()), m_vehicle{}, m_unit{}, m_meter{}, m_nBegin(0), m_nEnd(0), m_nTimeSpan(2),
      m_pSink(nullptr), m_nState(kIdle), m_pCore(core), m_nComputed(0), m_computed{}, m_bComputed(false)
{
}

COLWorkerVIMeterContinuousStatGetSamples::~COLWorkerVIMeterContinuousStatGetSamples()
{
    // The running work writes through this object, so it must be over before the series is freed
    // and the mutex closed.
    m_thread.Wait();
    OLFreeMonitorValueSamples(&m_computed);
    SysCloseMutex(m_hMutex);
}

void COLWorkerVIMeterContinuousStatGetSamples::DropComputed()
{
    if (m_bComputed) {
        OLFreeMonitorValueSamples(&m_computed);
        // Zeroed because the destructor frees without looking at m_bComputed and must find no
        // stale pointers.
        std::memset(&m_computed, 0, sizeof(m_computed));
        m_bComputed = false;
    }
}

int COLWorkerVIMeterContinuousStatGetSamples::ComputeSeries(const _taguuid_t& vehicle, const _taguuid_t& unit,
                                                            const _taguuid_t& meter, int begin, int end,
                                                            int timeSpan, tagOLMonitorValueSamples_t* out)
{
    // The core series is temporary and freed here whether or not the conversion worked. The code
    // returned is the computation's, so a failed conversion shows only as an empty series.
    tagMonitorValueSamples_t core;
    std::memset(&core, 0, sizeof(core));
    const int result = Compute(vehicle, unit, meter, begin, end, timeSpan, &core);
    // A step that failed before the computation delivers an empty series.
    if (OLMonitorValueSamplesToIF(&core, out) != 0) {
        OLFreeMonitorValueSamples(out);
        std::memset(out, 0, sizeof(*out));
    }
    OLFreeCoreValueSamples(&core);
    return result;
}

int COLWorkerVIMeterContinuousStatGetSamples::GetState()
{
    SysLockMutex(m_hMutex);
    const int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

int COLWorkerVIMeterContinuousStatGetSamples::Begin(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                    const _taguuid_t* meter, int begin, int end, int timeSpan,
                                                    IOLIFContinuousStatSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || sink == nullptr || begin >= end) {
        return -4;
    }
    SysLockMutex(m_hMutex);
    int ret = -1;
    // A finished request still holds the worker, so End has to come before the next Begin.
    if (m_nState == kIdle) {
        m_vehicle = *vehicle;
        m_unit = *unit;
        m_meter = *meter;
        m_nBegin = begin;
        m_nEnd = end;
        m_nTimeSpan = timeSpan;
        m_pSink = sink;
        m_nState = kRequested;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerVIMeterContinuousStatGetSamples::End()
{
    SysLockMutex(m_hMutex);
    int ret = -1;
    if (m_nState != kIdle) {
        m_vehicle = _taguuid_t{};
        m_unit = _taguuid_t{};
        m_meter = _taguuid_t{};
        m_nBegin = 0;
        m_nEnd = 0;
        m_nTimeSpan = 2;
        // Delivery runs under the same mutex, so once End has returned this sink gets no more
        // calls.
        m_pSink = nullptr;
        m_nState = kIdle;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerVIMeterContinuousStatGetSamples::Compute(const _taguuid_t& vehicle, const _taguuid_t& unit,
                                                      const _taguuid_t& meter, int begin, int end, int timeSpan,
                                                      tagMonitorValueSamples_t* out)
{
    if (m_compute) {
        return m_compute(vehicle, unit, meter, begin, end, timeSpan, out);
    }
    Obd2Core::IVehicleVIUnit* vu = nullptr;
    int ret = OLVIMeterStatVehicleUnit(m_pCore, vehicle, unit, &vu);
    if (ret != 0) {
        return ret;
    }
    // timeSpan is this call's own copy; the sink is later given the kind stored with the request.
    ret = vu->GetMeterContinuousStatById(meter, begin, end, &timeSpan, out);
    vu->Release();
    return ret;
}

int COLWorkerVIMeterContinuousStatGetSamples::Run()
{
    SysLockMutex(m_hMutex);
    // Must come before the start below, which zeroes m_computed: the memory of a series left by an
    // ended request would be lost there.
    if (m_nState != kComputing && m_thread.IsIdle()) {
        DropComputed(); // a computation ended by End
    }
    if (m_nState == kIdle || m_nState == kDone) {
        SysUnlockMutex(m_hMutex);
        return 10;
    }
    if (m_nState == kRequested) {
        // An ended request's computation still runs: this one waits for it.
        if (!m_thread.IsIdle()) {
            SysUnlockMutex(m_hMutex);
            return 0;
        }
        // Copies for the statistic thread, which works without the mutex while End and a new Begin
        // may change the fields.
        const _taguuid_t vehicle = m_vehicle;
        const _taguuid_t unit = m_unit;
        const _taguuid_t meter = m_meter;
        const int begin = m_nBegin;
        const int end = m_nEnd;
        const int timeSpan = m_nTimeSpan;
        m_nState = kComputing;
        std::memset(&m_computed, 0, sizeof(m_computed));
        m_bComputed = true;
        // The conversion too: a series of unbroken stretches over a long
        // history has as many periods as values.
        const auto work = [this, vehicle, unit, meter, begin, end, timeSpan] {
            m_nComputed = ComputeSeries(vehicle, unit, meter, begin, end, timeSpan, &m_computed);
        };
        if (!m_thread.Start(work)) {
            // The state is already kComputing, so a later step delivers this result just like a
            // threaded one.
            work(); // no thread: computed in this step
        }
        SysUnlockMutex(m_hMutex);
        return 0;
    }
    if (m_nState != kComputing || !m_thread.IsIdle()) {
        SysUnlockMutex(m_hMutex);
        return 0;
    }
    m_nState = kDone;
    if (m_pSink != nullptr) {
        // The series is only lent for the call and freed right after it, so a sink must copy what
        // it wants to keep.
        m_pSink->OnFinished(m_nComputed, m_nTimeSpan, &m_computed);
    }
    DropComputed();
    SysUnlockMutex(m_hMutex);
    return 0;
}
