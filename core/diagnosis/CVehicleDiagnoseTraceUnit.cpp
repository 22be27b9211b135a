/*
 * Carries one trace unit's recordings from their start to a kept report. A report leaves the
 * watcher on one of two paths: End takes it when the caller closes the run, Step takes it when the
 * run has finished by itself; both list it, cache it and save the list at once. The uuid from the
 * second path waits in m_finished, so that an End arriving just afterwards can still answer it.
 */
#include "core/diagnosis/CVehicleDiagnoseTraceUnit.h"

#include <cstring>

#include "core/diagnosis/CVDTUnitWatcher.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"
#include "core/diagnosis/DiagnoseReportRecord.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

CVehicleDiagnoseTraceUnit::CVehicleDiagnoseTraceUnit(CVehicleToolBox* toolBox, IDiagnoseTraceUnit* unit)
    : TVehicleDiagnoseUnitRunner(toolBox, unit, "t_reports")
{
}

int CVehicleDiagnoseTraceUnit::Start()
{
    CSysAutoLock lock(m_hMutex);
    const int started = m_pWatcher->Start();
    // A start the watcher refuses leaves m_finished alone, so the report of the run before can
    // still be fetched with End.
    if (started == 1) std::memset(&m_finished, 0, sizeof(m_finished));
    return started == 1 ? 0 : -1;
}

int CVehicleDiagnoseTraceUnit::Stop()
{
    CSysAutoLock lock(m_hMutex);
    std::memset(&m_finished, 0, sizeof(m_finished));
    return TVehicleDiagnoseUnitRunner::Stop();
}

int CVehicleDiagnoseTraceUnit::End(_taguuid_t* report)
{
    if (report != nullptr) std::memset(report, 0, sizeof(*report));
    CSysAutoLock lock(m_hMutex);
    // Taken and cleared before the branches below, so a finished report is answered by one End at
    // the most.
    const _taguuid_t finished = m_finished;
    std::memset(&m_finished, 0, sizeof(m_finished));
    CVehicleDiagnoseTraceReport* kept = nullptr;
    if (m_pWatcher->End(&kept) != 1 || kept == nullptr) {
        // Nothing left to keep: the run may have ended by its stop condition
        // just before, with its report already kept and listed.
        const _taguuid_t none{};
        if (std::memcmp(&finished, &none, sizeof(none)) == 0) return 0;
        if (report != nullptr) *report = finished;
        return 1;
    }
    _taguuid_t id{};
    kept->GetReportUuid(&id);
    AddReport(kept);
    if (report != nullptr) *report = id;
    // Saved at once: a list saved later could miss the report if the runner
    // went first, and its file would then be taken for an orphan.
    SaveReportList(1);
    return 1;
}

void CVehicleDiagnoseTraceUnit::AddReport(CVehicleDiagnoseTraceReport* report)
{
    const CVDUnitReportMgrInfo::tagReportRecord_t rec = MakeReportRecord(report);
    m_pList->AddRecord(rec);
    // The pointer is stored without an AddRef: the reference that came from the watcher now
    // belongs to the cache, and the callers must not release it.
    m_cache.push_back({report, rec.stReportUuid, SysGetTickCount()});
    m_nChanged = 1;
}

int CVehicleDiagnoseTraceUnit::Step()
{
    CSysAutoLock lock(m_hMutex);
    StepUpkeep();
    const int code = m_pWatcher->Step();
    // Read after the step, since the step itself may have ended the run; the step's code is
    // returned unchanged either way.
    const int state = m_pWatcher->GetState();
    if (state == CVDTUnitWatcher::kFailed) {
        m_pWatcher->Reset();
    } else if (state == CVDTUnitWatcher::kFinished) {
        CVehicleDiagnoseTraceReport* report = nullptr;
        m_pWatcher->TakeReport(&report);
        if (report != nullptr) {
            report->GetReportUuid(&m_finished);
            AddReport(report);
            SaveReportList(1);
        }
    }
    return code;
}

int CVehicleDiagnoseTraceUnit::GetCurReport(IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    CVehicleDiagnoseTraceReport* r = nullptr;
    m_pWatcher->GetCurReport(&r);
    if (r == nullptr) return -17;
    *out = r;
    return 0;
}

int CVehicleDiagnoseTraceUnit::IsInstantRun()
{
    return 1;
}

} // namespace Obd2Core
