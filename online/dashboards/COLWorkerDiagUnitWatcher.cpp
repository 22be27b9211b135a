/*
 * Runs one job at a time on the currently selected vehicle, a unit check or a clear, and relays
 * the core's progress to the caller's sink. Begin finds the vehicle's manager and registers as its
 * listener, Run starts the job in the core, the listener callbacks forward progress, and Final
 * reports the end. The report stays readable after that until EndCheckUnit or Close takes the job
 * out. The manager belongs to the core and can vanish, so it is looked up again before Run or
 * Finish uses it. Calls that need the core's listener lock are made without the watcher's mutex.
 */
#include "online/dashboards/COLWorkerDiagUnitWatcher.h"

#include <cstring>

#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "core/diagnosis/IVehicleDiagnoseModeReport.h"
#include "core/diagnosis/IVehicleDiagnoseTraceReport.h"
#include "online/core/IOLIFDiagSink.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/IOLDiagEnv.h"
#include "systemlib/system/CSysAutoLock.h"

COLWorkerDiagUnitWatcher::COLWorkerDiagUnitWatcher(IOLDiagEnv* env)
    : m_pEnv(env), m_hMutex(SysCreateMutex()), m_nState(kIdle), m_unit{}, m_pSink(nullptr), m_nJob(kJobNone),
      m_pReport(nullptr), m_pMgr(nullptr), m_vehicle{}, m_bBegun(0)
{
}

COLWorkerDiagUnitWatcher::~COLWorkerDiagUnitWatcher()
{
    // Ends a job that is still open, without keeping its report. This must come before the mutex
    // is closed, because Close and late callbacks lock it.
    Close();
    SysCloseMutex(m_hMutex);
}

int COLWorkerDiagUnitWatcher::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDiagUnitWatcher::GetJob()
{
    CSysAutoLock lock(m_hMutex);
    return m_nJob;
}

int COLWorkerDiagUnitWatcher::BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink)
{
    if (unit == nullptr || sink == nullptr) {
        return -4;
    }
    return Begin(kJobCheck, unit, sink);
}

int COLWorkerDiagUnitWatcher::BeginClearTC(IOLIFDiagSink* sink)
{
    if (sink == nullptr) {
        return -4;
    }
    return Begin(kJobClearTC, nullptr, sink);
}

int COLWorkerDiagUnitWatcher::Begin(int job, const _taguuid_t* unit, IOLIFDiagSink* sink)
{
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    {
        CSysAutoLock lock(m_hMutex);
        // An ended job still occupies the watcher: Begin gets -1 until EndCheckUnit or Close has
        // returned it to idle.
        if (m_nState != kIdle) {
            return -1;
        }
        _taguuid_t vehicle{};
        int ret = m_pEnv != nullptr ? m_pEnv->GetCurSelVehicle(&vehicle) : -17;
        if (ret != 0) {
            return ret;
        }
        ret = m_pEnv->FindDiagnoseMgr(&vehicle, &mgr);
        // A lookup that succeeds without giving a manager is refused with -1. Up to this point no
        // member has changed, so a refused Begin leaves the watcher idle.
        if (ret != 0 || mgr == nullptr) {
            return ret != 0 ? ret : -1;
        }
        m_nJob = job;
        // A clear job passes no unit and keeps the zero id, which Run does not use for it.
        std::memset(&m_unit, 0, sizeof(m_unit));
        if (unit != nullptr) {
            m_unit = *unit;
        }
        m_pSink = sink;
        m_pMgr = mgr;
        m_vehicle = vehicle;
        m_nState = kEngaged;
    }
    // The core calls its listeners holding its listener lock; registering
    // takes that lock, so it happens outside the watcher's mutex. Begin and
    // End both come from the facade under the interface lock, so no End can
    // slip in between.
    mgr->SetListener(this);
    return 0;
}

// Tells whether the vehicle is still known and still has the same manager. Finding the vehicle is
// not enough, since it may have come back with a new manager. The given pointer is only compared,
// never followed, so it may already be stale.
bool COLWorkerDiagUnitWatcher::StillThere(const _taguuid_t& vehicle, Obd2Core::IVehicleDiagnoseMgr* mgr)
{
    if (mgr == nullptr || m_pEnv == nullptr) {
        return false;
    }
    Obd2Core::IVehicleDiagnoseMgr* now = nullptr;
    return m_pEnv->FindDiagnoseMgr(&vehicle, &now) == 0 && now == mgr;
}

// Ends the job for the caller, who must still call EndCheckUnit or Close. The mutex is held, and
// callers come here only while the job has not ended, so the sink hears one result per job. The
// state changes first, so a sink that asks for it sees kEnded. m_pReport is left alone to keep the
// getters working.
void COLWorkerDiagUnitWatcher::Final(int result, const _taguuid_t* reportId)
{
    m_nState = kEnded;
    if (m_pSink != nullptr) {
        m_pSink->OnCheckUnitFinished(result, reportId);
    }
}

int COLWorkerDiagUnitWatcher::Run()
{
    CSysAutoLock lock(m_hMutex);
    // With the manager pointer dropped, a later Finish makes no call into the core, and a check
    // then ends with -17.
    if (m_nState == kRunning && m_pMgr != nullptr && !StillThere(m_vehicle, m_pMgr)) {
        // The vehicle left the core without notice (its list was replaced):
        // the running job is over for the caller.
        m_pMgr = nullptr;
        Final(-17, nullptr);
        return 0;
    }
    if (m_nState != kEngaged) {
        return 0;
    }
    if (!StillThere(m_vehicle, m_pMgr)) {
        // The vehicle left the core: its manager (and our registration in
        // it) went with it.
        m_pMgr = nullptr;
        Final(-17, nullptr);
        return 0;
    }
    // The core delivers progress only after its own state lock is released
    // and never from inside these calls, so asking under the mutex is safe.
    m_nState = kRunning;
    int ret = 0;
    if (m_nJob == kJobCheck) {
        Obd2Core::IVehicleDiagnoseReport* report = nullptr;
        ret = m_pMgr->BeginCheckUnit(m_unit, &report);
        if (ret == 0) {
            // The watcher now holds this reference; Finish or ForgetVehicle releases it.
            m_pReport = report;
        } else if (report != nullptr) {
            // m_pReport is set only on success, so a report that comes with an error code has to
            // be released here or it would leak.
            report->Release();
        }
    } else {
        ret = m_pMgr->BeginClearTC();
    }
    if (ret != 0) {
        // A start the core refuses (vehicle not connected, unit not on the
        // vehicle) is the job's end: the caller hears it at once instead of
        // waiting for a callback that never comes.
        Final(ret, nullptr);
    }
    return 0;
}

// Copies the job out and resets the watcher to idle, with the mutex held by the caller. The core
// can then be called after the mutex is released, and callbacks that arrive in between find kIdle
// and do nothing. Whoever takes the job also takes over its report reference and must pass it to
// Finish.
COLWorkerDiagUnitWatcher::tagJob_t COLWorkerDiagUnitWatcher::TakeJob()
{
    tagJob_t job{m_nJob, m_nState, m_vehicle, m_pMgr, m_pReport};
    m_nState = kIdle;
    m_nJob = kJobNone;
    m_bBegun = 0;
    m_pSink = nullptr;
    m_pMgr = nullptr;
    m_pReport = nullptr;
    std::memset(&m_unit, 0, sizeof(m_unit));
    std::memset(&m_vehicle, 0, sizeof(m_vehicle));
    return job;
}

// Ends a taken job in the core. It must run without the mutex: ClearListener needs the listener
// lock, and a callback holding that lock may be waiting for the mutex, so the two threads would
// block each other.
int COLWorkerDiagUnitWatcher::Finish(const tagJob_t& job, int keep, _taguuid_t* reportId)
{
    int ret = 0;
    if (StillThere(job.vehicle, job.mgr)) {
        // Unregistering comes first, so that ending the check is no longer reported to this
        // listener.
        job.mgr->ClearListener();
        if (job.job == kJobCheck) {
            ret = job.mgr->EndCheckUnit(keep, reportId);
        }
    } else if (job.job == kJobCheck) {
        // The vehicle is gone, so there is no check left to end and no report id to give. A clear
        // job returns 0 in the same case.
        ret = -17;
    }
    // The reference is released whether or not the vehicle is still there.
    if (job.report != nullptr) {
        job.report->Release();
    }
    return ret;
}

int COLWorkerDiagUnitWatcher::EndCheckUnit(int keep, _taguuid_t* reportId)
{
    // Cleared before anything can fail, so the caller finds a zero id after -1 or -17.
    if (reportId != nullptr) {
        std::memset(reportId, 0, sizeof(*reportId));
    }
    tagJob_t job;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == kIdle) {
            return -1;
        }
        job = TakeJob();
    }
    return Finish(job, keep, reportId);
}

// Like EndCheckUnit, but the report is not kept, the result is dropped and an idle watcher is no
// error.
int COLWorkerDiagUnitWatcher::Close()
{
    tagJob_t job;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == kIdle) {
            return 0;
        }
        job = TakeJob();
    }
    Finish(job, 0, nullptr);
    return 0;
}

// Lets go of a vehicle that is about to leave. Its manager must still be alive, since it is called
// below without another lookup. The job stays in kEnded, not idle: for a check the caller hears
// -17 from the sink, the getters answer -1, and the later EndCheckUnit returns -17 as well.
void COLWorkerDiagUnitWatcher::ForgetVehicle(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    Obd2Core::IVehicleDiagnoseReport* report = nullptr;
    int job = kJobNone;
    {
        CSysAutoLock lock(m_hMutex);
        // A null manager means that Run or an earlier call has already let the vehicle go.
        if (m_nState == kIdle || m_pMgr == nullptr || std::memcmp(&m_vehicle, vehicle, sizeof(*vehicle)) != 0) {
            return;
        }
        mgr = m_pMgr;
        job = m_nJob;
        report = m_pReport;
        // Cleared under the mutex, so an EndCheckUnit on another thread cannot end the check or
        // release the report a second time.
        m_pMgr = nullptr;
        m_pReport = nullptr;
        // A job that had already ended has told the sink its result and must not report a second
        // one.
        if (m_nState != kEnded) {
            Final(-17, nullptr);
        }
    }
    // Outside the mutex for the same reason as in Finish: the core's listener lock is needed here.
    mgr->ClearListener();
    if (job == kJobCheck) {
        mgr->EndCheckUnit(0, nullptr);
    }
    if (report != nullptr) {
        report->Release();
    }
}

// ----- the core's progress

void COLWorkerDiagUnitWatcher::OnCheckModeUnitBegin(int, Obd2Core::IVehicleDiagnoseReport*, const char16_t* itemTitle)
{
    CSysAutoLock lock(m_hMutex);
    // m_bBegun lets one begin through per job; TakeJob resets it. A begin that follows a first
    // step is therefore dropped.
    if (m_nState == kRunning && m_pSink != nullptr && m_bBegun == 0) {
        m_bBegun = 1;
        m_pSink->OnCheckModeUnitBegin(itemTitle != nullptr ? itemTitle : u"");
    }
}

void COLWorkerDiagUnitWatcher::OnCheckModeUnitStep(int, Obd2Core::IVehicleDiagnoseReport*, const char16_t* itemTitle,
                                                   int progress)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kRunning && m_pSink != nullptr) {
        const char16_t* stage = itemTitle != nullptr ? itemTitle : u"";
        // A check the user started gets no begin from the core, only steps:
        // the caller still hears the begin first, with the first stage.
        if (m_bBegun == 0) {
            m_bBegun = 1;
            m_pSink->OnCheckModeUnitBegin(stage);
        }
        m_pSink->OnCheckModeUnitStep(stage, progress);
    }
}

void COLWorkerDiagUnitWatcher::OnCheckTraceUnitBegin(int, Obd2Core::IVehicleDiagnoseReport*)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kRunning && m_pSink != nullptr) {
        // Marks the job as begun, so a later mode step does not send a mode begin of its own.
        m_bBegun = 1;
        m_pSink->OnCheckTraceUnitBegin();
    }
}

void COLWorkerDiagUnitWatcher::OnCheckTraceUnitStep(int, Obd2Core::IVehicleDiagnoseReport*)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kRunning && m_pSink != nullptr) {
        m_pSink->OnCheckTraceUnitStep();
    }
}

void COLWorkerDiagUnitWatcher::OnCheckUnitFinished(int, Obd2Core::IVehicleDiagnoseReport* report, int result)
{
    CSysAutoLock lock(m_hMutex);
    // A finish that arrives after the job has ended or been taken out is dropped, which keeps the
    // sink at one result.
    if (m_nState != kRunning) {
        return;
    }
    _taguuid_t id{};
    // The sink gets a null id when there is no report or the report cannot give one. Otherwise the
    // pointer leads to a local variable and is valid only during the sink's call.
    bool has = report != nullptr && report->GetReportUuid(&id) == 0;
    Final(result, has ? &id : nullptr);
}

void COLWorkerDiagUnitWatcher::OnCheckUnitStopped(int result)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kRunning) {
        Final(result, nullptr);
    }
}

// ----- the current report

template <class TReport, class TCall>
int COLWorkerDiagUnitWatcher::WithReport(void* out, TCall&& call)
{
    if (out == nullptr) {
        return -4;
    }
    // The lock is held throughout the call, so the report cannot be released while it is read:
    // Finish and ForgetVehicle get it only after taking it out under this mutex.
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kIdle || m_pReport == nullptr) {
        return -1;
    }
    // The cast tells the two kinds of report apart: asking a trace report for mode items gives -1,
    // the same code as having no report.
    auto* report = dynamic_cast<TReport*>(m_pReport);
    if (report == nullptr) {
        return -1;
    }
    return call(report);
}

using ModeReport = Obd2Core::IVehicleDiagnoseModeReport;
using TraceReport = Obd2Core::IVehicleDiagnoseTraceReport;

int COLWorkerDiagUnitWatcher::GetCurModeReportItemCntByParentItemId(int parent, int* out)
{
    return WithReport<ModeReport>(out, [&](ModeReport* r) {
        // The cast turns a negative parent into a large unsigned id, for example -1 into
        // 4294967295.
        return r->GetItemCntByParentItemId(static_cast<uint32_t>(parent), out);
    });
}

int COLWorkerDiagUnitWatcher::GetCurModeReportItemValueByParentItemId(int parent, int index,
                                                                      tagOLDiagModeItemValue_t* out)
{
    return WithReport<ModeReport>(out, [&](ModeReport* r) {
        Obd2Core::tagDiagnoseModeItemValue_t line{};
        int ret = r->GetItemValueByParentItemId(static_cast<uint32_t>(parent), index, &line);
        // Converted only on success, so a failed read leaves the caller's record as it was. The
        // trace getters below do the same.
        if (ret == 0) OLDiagModeItemValueToIF(&line, out);
        return ret;
    });
}

int COLWorkerDiagUnitWatcher::IsCurModeReportOK(int* out)
{
    return WithReport<ModeReport>(out, [&](ModeReport* r) { return r->IsOK(out); });
}

int COLWorkerDiagUnitWatcher::GetCurTraceReportSpendMilliSecond(int* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) { return r->GetSpendMilliSecond(out); });
}

int COLWorkerDiagUnitWatcher::GetCurTraceReportCheckItemCnt(int* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) { return r->GetCheckItemCnt(out); });
}

int COLWorkerDiagUnitWatcher::GetCurTraceReportCheckItemAtIdx(int index, tagOLMonitorItem_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorItem_t item{};
        int ret = r->GetCheckItem(index, &item);
        if (ret == 0) OLMonitorItemToIF(&item, out);
        return ret;
    });
}

int COLWorkerDiagUnitWatcher::GetCurTraceReportItemFirstValue(int item, tagOLMonitorItemValue_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorItemValue_t v{};
        int ret = r->GetItemFirstValue(item, &v);
        if (ret == 0) OLMonitorItemValueToIF(&v, out);
        return ret;
    });
}

int COLWorkerDiagUnitWatcher::GetCurTraceReportItemLastValue(int item, tagOLMonitorItemValue_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorItemValue_t v{};
        int ret = r->GetItemLastValue(item, &v);
        if (ret == 0) OLMonitorItemValueToIF(&v, out);
        return ret;
    });
}

int COLWorkerDiagUnitWatcher::GetCurTraceReportItemAllValue(int item, tagOLMonitorValueSamples_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorValueSamples_t s{};
        int ret = r->GetItemAllValue(item, &s);
        if (ret == 0) ret = OLMonitorValueSamplesToIF(&s, out);
        // The core's samples are freed whether the read or the conversion succeeded or not, and
        // only after the conversion has read them. The returned code is the read's error or, after
        // a good read, the conversion's result.
        OLFreeCoreValueSamples(&s);
        return ret;
    });
}
