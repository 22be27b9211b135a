/*
 * Computes one ratio for each requested range of a meter's values over a time span and hands the
 * array to a sink. Begin copies the request, Run starts the computation on the statistic thread,
 * and a later Run delivers once that thread is idle. The thread works on its own buffers,
 * m_runParts and m_ratios, which are refilled only while it is idle, so End may clear the request
 * at any moment.
 */
#include "online/dashboards/COLWorkerVIMeterProportionStatGetRatios.h"

#include "core/dashboard/IVehicleVIUnit.h"
#include "online/core/IOLIFProportionStatSink.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/OLVIMeterStatLookup.h"

COLWorkerVIMeterProportionStatGetRatios::COLWorkerVIMeterProportionStatGetRatios(Obd2Core::ICtrl* core)
    : m_hMutex(SysCreateMutex()), m_vehicle{}, m_unit{}, m_meter{}, m_nBegin(0), m_nEnd(0), m_pSink(nullptr),
      m_nState(kIdle), m_pCore(core), m_nComputed(0)
{
}

COLWorkerVIMeterProportionStatGetRatios::~COLWorkerVIMeterProportionStatGetRatios()
{
    // The work uses this object's buffers, so it must end before they are destroyed.
    m_thread.Wait();
    SysCloseMutex(m_hMutex);
}

int COLWorkerVIMeterProportionStatGetRatios::GetState()
{
    SysLockMutex(m_hMutex);
    const int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

int COLWorkerVIMeterProportionStatGetRatios::Begin(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                   const _taguuid_t* meter, int begin, int end, int count,
                                                   const tagOLMonitorItemPartitionParam_t* parts,
                                                   IOLIFProportionStatSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || parts == nullptr || sink == nullptr ||
        begin >= end || count < 0) {
        return -4;
    }
    SysLockMutex(m_hMutex);
    int ret = -1;
    if (m_nState == kIdle) {
        m_vehicle = *vehicle;
        m_unit = *unit;
        m_meter = *meter;
        m_nBegin = begin;
        m_nEnd = end;
        // Copied, so the caller's array may go after Begin. A count of 0 is accepted here and
        // reported later through the sink.
        m_parts.assign(parts, parts + count);
        m_pSink = sink;
        m_nState = kRequested;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerVIMeterProportionStatGetRatios::End()
{
    SysLockMutex(m_hMutex);
    int ret = -1;
    if (m_nState != kIdle) {
        m_vehicle = _taguuid_t{};
        m_unit = _taguuid_t{};
        m_meter = _taguuid_t{};
        m_nBegin = 0;
        m_nEnd = 0;
        // Only the request's ranges are dropped. m_runParts and m_ratios stay, because an ended
        // computation may still be reading and writing them.
        m_parts.clear();
        m_parts.shrink_to_fit();
        m_pSink = nullptr;
        m_nState = kIdle;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerVIMeterProportionStatGetRatios::Compute(const _taguuid_t& vehicle, const _taguuid_t& unit,
                                                     const _taguuid_t& meter, int begin, int end, int count,
                                                     const tagMonitorPartitionParam_t* parts, int* ratios)
{
    if (m_compute) {
        return m_compute(vehicle, unit, meter, begin, end, count, parts, ratios);
    }
    Obd2Core::IVehicleVIUnit* vu = nullptr;
    int ret = OLVIMeterStatVehicleUnit(m_pCore, vehicle, unit, &vu);
    if (ret != 0) {
        return ret;
    }
    // The lookup's unit is released after use; when the lookup fails there is none to release.
    ret = vu->GetMeterProportionStatById(meter, begin, end, count, parts, ratios);
    vu->Release();
    return ret;
}

int COLWorkerVIMeterProportionStatGetRatios::Run()
{
    SysLockMutex(m_hMutex);
    if (m_nState == kIdle || m_nState == kDone) {
        SysUnlockMutex(m_hMutex);
        return 10;
    }
    // Requested while an ended request's computation still runs: this one
    // waits for it. Computing: waits for its own.
    if (!m_thread.IsIdle()) {
        SysUnlockMutex(m_hMutex);
        return 0;
    }
    if (m_nState == kRequested) {
        const _taguuid_t vehicle = m_vehicle;
        const _taguuid_t unit = m_unit;
        const _taguuid_t meter = m_meter;
        const int begin = m_nBegin;
        const int end = m_nEnd;
        const int count = static_cast<int>(m_parts.size());
        m_runParts.assign(m_parts.size(), tagMonitorPartitionParam_t{});
        for (size_t i = 0; i < m_parts.size(); ++i) {
            OLStatPartitionFromIF(&m_parts[i], &m_runParts[i]);
        }
        // One slot per range, sized before the thread gets the raw pointers: 3 ranges give {0, 0,
        // 0}. If the unit lookup fails, the sink receives these zeros with the error code.
        m_ratios.assign(m_parts.size(), 0);
        m_nState = kComputing;
        // A request without ranges has nothing to count: delivered now.
        if (count < 1) {
            // No thread is started and control falls through to the delivery, so the sink gets -4,
            // count 0 and a null array.
            m_nComputed = -4;
        } else {
            const auto work = [this, vehicle, unit, meter, begin, end, count] {
                m_nComputed = Compute(vehicle, unit, meter, begin, end, count, m_runParts.data(), m_ratios.data());
            };
            if (m_thread.Start(work)) {
                SysUnlockMutex(m_hMutex);
                return 0;
            }
            work(); // no thread: computed in this step
        }
    }
    // Reached by a computing request whose thread has finished, and in the starting step when no
    // thread was used. The count comes from m_ratios, the buffer that was filled.
    const int count = static_cast<int>(m_ratios.size());
    const int result = m_nComputed;
    m_nState = kDone;
    if (m_pSink != nullptr) {
        // The array stays the worker's and is overwritten when the next request starts, so a sink
        // should copy it.
        m_pSink->OnFinished(result, count, count > 0 ? m_ratios.data() : nullptr);
    }
    SysUnlockMutex(m_hMutex);
    // The delivering step returns the computation's own code, so a failure reaches both the sink
    // and the caller of Run.
    return result;
}
