#pragma once
// Folds a board meter's recorded values over a time range into one value per
// period of a time-span kind. The same life cycle as the proportion worker:
// the logic step takes the request under the mutex and starts the
// computation on the statistic thread; a later step picks the result up and
// delivers it on the logic thread, only when no End came meanwhile.
#include <functional>

#include "core/samples/MonitorSeries.h"
#include "online/core/IOLWorker.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/dashboards/COLMeterStatThread.h"
#include "systemlib/system/systemapi.h"

class IOLIFContinuousStatSink;

namespace Obd2Core {
class ICtrl;
}

class COLWorkerVIMeterContinuousStatGetSamples final : public IOLWorker {
public:
    enum { kIdle = 0, kRequested = 1, kComputing = 2, kDone = 3 };

    // vehicle, unit, meter, begin, end, time-span kind, core series -> result.
    using TCompute = std::function<int(const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int,
                                       tagMonitorValueSamples_t*)>;

    explicit COLWorkerVIMeterContinuousStatGetSamples(Obd2Core::ICtrl* core);
    ~COLWorkerVIMeterContinuousStatGetSamples() override;
    COLWorkerVIMeterContinuousStatGetSamples(const COLWorkerVIMeterContinuousStatGetSamples&) = delete;
    COLWorkerVIMeterContinuousStatGetSamples& operator=(const COLWorkerVIMeterContinuousStatGetSamples&) = delete;

    // -4 for a null pointer or begin not below end; -1 while a request is
    // held; else 0 (while an ended request's computation still runs, the new
    // one starts after it).
    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, int begin, int end,
              int timeSpan, IOLIFContinuousStatSink* sink);
    int End();
    // 10 idle or done; 0 while starting or awaiting the computation, and on
    // the step that delivers.
    int Run() override;
    int GetState();
    void SetCompute(TCompute compute) { m_compute = std::move(compute); }

private:
    int Compute(const _taguuid_t& vehicle, const _taguuid_t& unit, const _taguuid_t& meter, int begin, int end,
                int timeSpan, tagMonitorValueSamples_t* out);
    // The computation and its conversion into the interface's series (on the
    // statistic thread).
    int ComputeSeries(const _taguuid_t& vehicle, const _taguuid_t& unit, const _taguuid_t& meter, int begin,
                      int end, int timeSpan, tagOLMonitorValueSamples_t* out);
    // Frees a computed series once delivered or when it was not. Under the mutex, the
    // statistic thread idle.
    void DropComputed();

    sysHandle m_hMutex;
    _taguuid_t m_vehicle;
    _taguuid_t m_unit;
    _taguuid_t m_meter;
    int m_nBegin;
    int m_nEnd;
    int m_nTimeSpan;
    IOLIFContinuousStatSink* m_pSink;
    int m_nState;
    Obd2Core::ICtrl* m_pCore;
    TCompute m_compute;
    // Written by the statistic thread, read once it is idle.
    int m_nComputed;
    tagOLMonitorValueSamples_t m_computed;
    bool m_bComputed;
    COLMeterStatThread m_thread;
};
