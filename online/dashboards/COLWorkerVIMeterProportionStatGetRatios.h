#pragma once
// Computes which share of a board meter's recorded values over a time range
// falls into each of a list of value ranges. Begin copies the request; the
// logic step takes it under the worker's mutex and starts the computation on
// the statistic thread (a long history takes several logic turns, and End
// never waits for it); a later step delivers the result on the logic thread,
// under the mutex, only when no End came meanwhile. A done worker holds its
// result until End.
#include <functional>
#include <vector>

#include "core/samples/MonitorSeries.h"
#include "online/core/IOLWorker.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/dashboards/COLMeterStatThread.h"
#include "systemlib/system/systemapi.h"

class IOLIFProportionStatSink;

namespace Obd2Core {
class ICtrl;
}

class COLWorkerVIMeterProportionStatGetRatios final : public IOLWorker {
public:
    enum { kIdle = 0, kRequested = 1, kComputing = 2, kDone = 3 };

    // The computation: vehicle, unit, meter, begin, end, count, core ranges,
    // ratios (count entries, zeroed) -> result. Tests replace the core's.
    using TCompute = std::function<int(const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int,
                                       const tagMonitorPartitionParam_t*, int*)>;

    explicit COLWorkerVIMeterProportionStatGetRatios(Obd2Core::ICtrl* core);
    ~COLWorkerVIMeterProportionStatGetRatios() override;
    COLWorkerVIMeterProportionStatGetRatios(const COLWorkerVIMeterProportionStatGetRatios&) = delete;
    COLWorkerVIMeterProportionStatGetRatios& operator=(const COLWorkerVIMeterProportionStatGetRatios&) = delete;

    // -4 for a null pointer, begin not below end or a negative count; -1
    // while a request is held; else 0.
    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, int begin, int end,
              int count, const tagOLMonitorItemPartitionParam_t* parts, IOLIFProportionStatSink* sink);
    // -1 when idle; else forgets the request (a running computation is not
    // delivered): 0.
    int End();
    // 10 idle or done; 0 while starting or awaiting the computation; the
    // result on the step that delivers.
    int Run() override;
    int GetState();
    void SetCompute(TCompute compute) { m_compute = std::move(compute); }

private:
    int Compute(const _taguuid_t& vehicle, const _taguuid_t& unit, const _taguuid_t& meter, int begin, int end,
                int count, const tagMonitorPartitionParam_t* parts, int* ratios);

    sysHandle m_hMutex;
    _taguuid_t m_vehicle;
    _taguuid_t m_unit;
    _taguuid_t m_meter;
    int m_nBegin;
    int m_nEnd;
    std::vector<tagOLMonitorItemPartitionParam_t> m_parts;
    IOLIFProportionStatSink* m_pSink;
    int m_nState;
    Obd2Core::ICtrl* m_pCore;
    TCompute m_compute;
    // The running request's core ranges and ratios, and the result: written
    // by the statistic thread, read once it is idle.
    std::vector<tagMonitorPartitionParam_t> m_runParts;
    std::vector<int> m_ratios;
    int m_nComputed;
    COLMeterStatThread m_thread;
};
