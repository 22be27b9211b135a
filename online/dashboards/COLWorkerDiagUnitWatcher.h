#pragma once
// The one job on the selected vehicle: running a diagnosis unit (job 2) or
// clearing the stored trouble codes (job 1). Begin engages the job and
// registers the watcher as the vehicle diagnosis manager's listener; the next
// step asks the core; the core's progress reaches the caller's sink; End
// detaches and ends the job. States: 0 idle, 1 engaged, 2 running (the core
// was asked), 3 ended (the final callback was delivered).
//
// Threads: Begin, End and the report getters come from the facade, the step
// and Close from "Obd2LogicMainThread", the listener calls from the vehicle's
// "Obd2CoreThread" while the core holds its listener lock. The watcher's mutex
// guards every field and is held while the sink is called. The core's
// listener lock is never taken under that mutex: registering and detaching
// happen after the fields were snapshotted and the mutex released, so the
// core calling the watcher and the watcher detaching cannot wait on each
// other.
//
// The diagnosis manager is the vehicle's and borrowed: before it is used
// again the watcher checks through the environment that the vehicle still
// holds that very manager; a vehicle that left the core is never called.
#include "core/diagnosis/IVehicleDiagnoseMgrListen.h"
#include "online/core/IOLWorker.h"
#include "online/dashboards/OLDiagRecords.h"
#include "online/core/OLIFMonitorRecords.h"

class IOLIFDiagSink;
class IOLDiagEnv;

namespace Obd2Core {
class IVehicleDiagnoseMgr;
class IVehicleDiagnoseReport;
}

class COLWorkerDiagUnitWatcher final : public IOLWorker, public Obd2Core::IVehicleDiagnoseMgrListen {
public:
    enum { kIdle = 0, kEngaged = 1, kRunning = 2, kEnded = 3 };
    enum { kJobNone = 0, kJobClearTC = 1, kJobCheck = 2 };

    explicit COLWorkerDiagUnitWatcher(IOLDiagEnv* env);
    // Ends an engaged job first (detached, core told, report released).
    ~COLWorkerDiagUnitWatcher() override;
    COLWorkerDiagUnitWatcher(const COLWorkerDiagUnitWatcher&) = delete;
    COLWorkerDiagUnitWatcher& operator=(const COLWorkerDiagUnitWatcher&) = delete;

    // -1 unless idle; the codes of reaching the selected vehicle's manager; 0.
    int BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink);
    int BeginClearTC(IOLIFDiagSink* sink);
    // -1 when idle; else the job is ended: for a check the core's answer
    // (11 with the kept report's id, 0, -17 when the core runs none), else 0.
    int EndCheckUnit(int keep, _taguuid_t* reportId);
    // Ends whatever is engaged without keeping anything; 0 also when idle.
    int Close();
    // The vehicle is about to leave the core: a job engaged on it is ended and
    // detached while its manager still exists; a job not yet finished gets
    // its final callback with -17.
    void ForgetVehicle(const _taguuid_t* vehicle);

    int GetState();
    int GetJob();

    // The current report (from state 2 on): -4 null out; -1 idle, no report,
    // or the other kind; else the core report's answer.
    int GetCurModeReportItemCntByParentItemId(int parent, int* out);
    int GetCurModeReportItemValueByParentItemId(int parent, int index, tagOLDiagModeItemValue_t* out);
    int IsCurModeReportOK(int* out);
    int GetCurTraceReportSpendMilliSecond(int* out);
    int GetCurTraceReportCheckItemCnt(int* out);
    int GetCurTraceReportCheckItemAtIdx(int index, tagOLMonitorItem_t* out);
    int GetCurTraceReportItemFirstValue(int item, tagOLMonitorItemValue_t* out);
    int GetCurTraceReportItemLastValue(int item, tagOLMonitorItemValue_t* out);
    int GetCurTraceReportItemAllValue(int item, tagOLMonitorValueSamples_t* out);

    // IOLWorker: in state 1 asks the core to begin; always 0.
    int Run() override;

    // IVehicleDiagnoseMgrListen
    void OnCheckModeUnitBegin(int unitIdx, Obd2Core::IVehicleDiagnoseReport* report, const char16_t* itemTitle) override;
    void OnCheckModeUnitStep(int unitIdx, Obd2Core::IVehicleDiagnoseReport* report, const char16_t* itemTitle,
                             int progress) override;
    void OnCheckTraceUnitBegin(int unitIdx, Obd2Core::IVehicleDiagnoseReport* report) override;
    void OnCheckTraceUnitStep(int unitIdx, Obd2Core::IVehicleDiagnoseReport* report) override;
    void OnCheckUnitFinished(int unitIdx, Obd2Core::IVehicleDiagnoseReport* report, int result) override;
    void OnCheckUnitStopped(int result) override;

private:
    struct tagJob_t {
        int job;
        int state;
        _taguuid_t vehicle;
        Obd2Core::IVehicleDiagnoseMgr* mgr;
        Obd2Core::IVehicleDiagnoseReport* report;
    };

    int Begin(int job, const _taguuid_t* unit, IOLIFDiagSink* sink);
    // Under the mutex: takes the job's fields and leaves the watcher idle.
    tagJob_t TakeJob();
    // Outside the mutex: detaches from a manager the vehicle still holds and
    // ends the core's job; releases the report. The core's answer, -17 when
    // the manager is gone.
    int Finish(const tagJob_t& job, int keep, _taguuid_t* reportId);
    // The manager still belongs to the vehicle of that id.
    bool StillThere(const _taguuid_t& vehicle, Obd2Core::IVehicleDiagnoseMgr* mgr);
    // Under the mutex: the final callback, state 3.
    void Final(int result, const _taguuid_t* reportId);
    template <class TReport, class TCall>
    int WithReport(void* out, TCall&& call);

    IOLDiagEnv* m_pEnv;
    sysHandle m_hMutex;
    int m_nState;
    _taguuid_t m_unit;
    IOLIFDiagSink* m_pSink;
    int m_nJob;
    Obd2Core::IVehicleDiagnoseReport* m_pReport;
    Obd2Core::IVehicleDiagnoseMgr* m_pMgr;
    _taguuid_t m_vehicle;
    // The caller heard the begin of the running check.
    int m_bBegun;
};
