/*
 * Drives the watcher of one mode unit and files each report it finishes. Start begins a check by
 * hand, repeated Step calls advance it, and the step that finishes moves the report from the
 * watcher into the report list and the cache. The getters for the current report, progress and
 * item read the watcher's state under the runner's mutex.
 */
#include "core/diagnosis/CVehicleDiagnoseModeUnit.h"

#include <cstring>

#include "core/diagnosis/CVDMUnitWatcher.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"
#include "core/diagnosis/DiagnoseReportRecord.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

CVehicleDiagnoseModeUnit::CVehicleDiagnoseModeUnit(CVehicleToolBox* toolBox, IDiagnoseModeUnit* unit)
    : TVehicleDiagnoseUnitRunner(toolBox, unit, "m_reports")
{
}

int CVehicleDiagnoseModeUnit::Start()
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->BeginByHand() == 1 ? 0 : -1;
}

int CVehicleDiagnoseModeUnit::End(_taguuid_t* report)
{
    // The uuid is always handed back zeroed: finished mode reports are listed by Step, so ending a
    // check has none to name.
    if (report != nullptr) std::memset(report, 0, sizeof(*report));
    Stop();
    return 0;
}

int CVehicleDiagnoseModeUnit::Step()
{
    CSysAutoLock lock(m_hMutex);
    StepUpkeep();
    const uint32_t code = m_pWatcher->Step();
    if (code == CVDMUnitWatcher::kStopped) {
        // The watcher is reset, but the stop code is still returned, so the caller can tell a
        // stopped check from one that goes on.
        m_pWatcher->Reset();
    } else if (code == CVDMUnitWatcher::kFinished) {
        CVehicleDiagnoseModeReport* report = nullptr;
        m_pWatcher->TakeReport(&report);
        if (report != nullptr) {
            const CVDUnitReportMgrInfo::tagReportRecord_t rec = MakeReportRecord(report);
            m_pList->AddRecord(rec);
            // The cache takes its own reference before the one taken from the watcher is released.
            // In the opposite order the count could reach zero and the cache would hold a deleted
            // report.
            report->AddRef();
            m_cache.push_back({report, rec.stReportUuid, SysGetTickCount()});
            report->Release();
            m_nChanged = 1;
            SaveReportList(1);
        }
    }
    return static_cast<int>(code);
}

int CVehicleDiagnoseModeUnit::GetCurReport(IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    CVehicleDiagnoseModeReport* r = nullptr;
    m_pWatcher->GetReport(&r);
    // No report in the watcher gives -17, and *out is left untouched.
    if (r == nullptr) return -17;
    *out = r;
    return 0;
}

int CVehicleDiagnoseModeUnit::IsInstantRun()
{
    // A check started by hand runs as a manual unit's does, with its
    // progress reported, whatever the unit's own start condition; the
    // automatic starts take the unit up again once it has ended.
    CSysAutoLock lock(m_hMutex);
    if (m_pWatcher->IsByHand() != 0) return 1;
    int32_t cond = 0;
    if (m_pUnit != nullptr) m_pUnit->GetStartCond(&cond);
    return cond == Manual ? 1 : 0;
}

int CVehicleDiagnoseModeUnit::GetProgress()
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->GetProgress();
}

int CVehicleDiagnoseModeUnit::GetCurItem()
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->GetCurItem();
}

} // namespace Obd2Core
