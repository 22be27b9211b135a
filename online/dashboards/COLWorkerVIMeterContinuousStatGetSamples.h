#pragma once
// Folds, on the logic thread, a board meter's recorded values over a time
// range into one value per period of a time-span kind. The same life cycle as
// the proportion worker: the request is taken under the mutex, computed
// without it, and delivered only when no End came meanwhile.
#include <functional>

#include "core/samples/MonitorSeries.h"
#include "online/core/IOLWorker.h"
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

    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, int begin, int end,
              int timeSpan, IOLIFContinuousStatSink* sink);
    int End();
    int Run() override;
    int GetState();
    void SetCompute(TCompute compute) { m_compute = std::move(compute); }

private:
    int Compute(const _taguuid_t& vehicle, const _taguuid_t& unit, const _taguuid_t& meter, int begin, int end,
                int timeSpan, tagMonitorValueSamples_t* out);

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
};
