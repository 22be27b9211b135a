/*
 * Manages the diagnosis units attached to a vehicle and passes checks and trouble-code clearing on
 * to a watcher. Open fetches the core controller from the unit manager's environment and creates
 * the watcher; Close undoes both. Edits of a vehicle's unit list go straight to the controller,
 * while support queries first resolve the currently selected vehicle. Both paths are gated by
 * Ready, which also covers the unit manager being open and not synchronising. Getters for the
 * current report need only the watcher. In the methods that check their pointers, -4 means a null
 * argument, tested before the -1 for not being ready.
 */
#include "online/dashboards/COLMgrDiagVehicleUnit.h"
#include "online/dashboards/OLVehicleUnitAt.h"

#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "online/dashboards/COLMgrDiagUnit.h"
#include "online/dashboards/COLWorkerDiagUnitWatcher.h"
#include "online/dashboards/IOLDiagEnv.h"

// The unit manager is borrowed: it is never deleted here, and Ready and SelectedMgr read it on
// later calls, so it must outlive their use.
COLMgrDiagVehicleUnit::COLMgrDiagVehicleUnit(COLMgrDiagUnit* units)
    : m_pUnits(units), m_bOpened(0), m_pCtrl(nullptr), m_pWatcher(nullptr)
{
}

// Close does nothing when the manager is already closed, so an explicit Close before destruction
// does not delete the watcher twice.
COLMgrDiagVehicleUnit::~COLMgrDiagVehicleUnit() { Close(); }

int COLMgrDiagVehicleUnit::Open(int, const tagOLUserLoginResult_t*)
{
    // A repeated Open keeps the existing watcher, and with it a running job.
    if (m_bOpened == 0) {
        IOLDiagEnv* env = m_pUnits != nullptr ? m_pUnits->GetEnv() : nullptr;
        // A missing environment or controller does not fail Open: it still returns 0, but Ready
        // then stays 0 and the gated calls return -1.
        m_pCtrl = env != nullptr ? env->GetDiagUnitCtrl() : nullptr;
        m_pWatcher = new COLWorkerDiagUnitWatcher(env);
        m_bOpened = 1;
    }
    return 0;
}

int COLMgrDiagVehicleUnit::Close()
{
    if (m_bOpened != 0) {
        // The watcher's destructor ends an engaged job and detaches it from
        // the vehicle before the watcher goes.
        delete m_pWatcher;
        // Report getters and OnVehicleLeaving test this pointer rather than m_bOpened, so it must
        // be null once the watcher is deleted.
        m_pWatcher = nullptr;
        m_bOpened = 0;
        m_pCtrl = nullptr;
    }
    return 0;
}

int COLMgrDiagVehicleUnit::Run()
{
    // During a synchronisation that replaces the units the watcher gets no turn; the caller
    // receives 10 instead of the watcher's own result.
    if (m_bOpened == 0 || m_pWatcher == nullptr || Ready() == 0) {
        return 10;
    }
    return m_pWatcher->Run();
}

// Not gated by Ready, so the watcher is told to drop the vehicle even while the units are being
// synchronised.
void COLMgrDiagVehicleUnit::OnVehicleLeaving(const _taguuid_t* vehicle)
{
    if (m_pWatcher != nullptr) {
        m_pWatcher->ForgetVehicle(vehicle);
    }
}

// Evaluated afresh on each call because a synchronisation can start or end between calls. A result
// of 1 also guarantees that m_pCtrl and m_pUnits are non-null, which lets callers dereference them
// without further tests.
int COLMgrDiagVehicleUnit::Ready()
{
    return m_bOpened != 0 && m_pCtrl != nullptr && m_pUnits != nullptr && m_pUnits->IsUnitsReady() != 0 ? 1 : 0;
}

// Call only after Ready has returned 1, since m_pUnits is dereferenced unchecked. Without an
// environment the result is -17; errors from the environment are passed through.
int COLMgrDiagVehicleUnit::SelectedMgr(Obd2Core::IVehicleDiagnoseMgr** out)
{
    *out = nullptr;
    IOLDiagEnv* env = m_pUnits->GetEnv();
    _taguuid_t vehicle{};
    int ret = env != nullptr ? env->GetCurSelVehicle(&vehicle) : -17;
    if (ret != 0) return ret;
    ret = env->FindDiagnoseMgr(&vehicle, out);
    // Success with no manager becomes -1, so a result of 0 means *out can be dereferenced.
    if (ret == 0 && *out == nullptr) ret = -1;
    return ret;
}

int COLMgrDiagVehicleUnit::GetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    if (vehicle == nullptr || out == nullptr) return -4;
    if (Ready() == 0) return -1;
    int n = 0;
    // The count goes through a local starting at 0 and is stored even when the core reports an
    // error, so callers must look at the return code. On -4 or -1 from the checks above, *out is
    // left untouched.
    int ret = m_pCtrl->GetVehicleUnitCount(*vehicle, &n);
    *out = n;
    return ret;
}

// Yields only the id of the unit at that position, not a full index record.
int COLMgrDiagVehicleUnit::GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out)
{
    if (vehicle == nullptr || out == nullptr) return -4;
    if (Ready() == 0) return -1;
    return OLVehicleUnitAt(m_pCtrl, *vehicle, index, out);
}

int COLMgrDiagVehicleUnit::HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out)
{
    if (vehicle == nullptr || unit == nullptr || out == nullptr) return -4;
    if (Ready() == 0) return -1;
    int has = 0;
    int ret = m_pCtrl->IsVehicleHasUnit(*vehicle, *unit, &has);
    *out = has;
    return ret;
}

// The index is handed to the core unchecked, and the core's code is the result.
int COLMgrDiagVehicleUnit::InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index)
{
    if (vehicle == nullptr || unit == nullptr) return -4;
    if (Ready() == 0) return -1;
    return m_pCtrl->AddVehicleUnit(*vehicle, *unit, index);
}

int COLMgrDiagVehicleUnit::RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    if (vehicle == nullptr || unit == nullptr) return -4;
    if (Ready() == 0) return -1;
    return m_pCtrl->RemoveVehicleUnit(*vehicle, *unit);
}

int COLMgrDiagVehicleUnit::ExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b)
{
    if (vehicle == nullptr) return -4;
    if (Ready() == 0) return -1;
    return m_pCtrl->ExchangeVehicleUnit(*vehicle, a, b);
}

int COLMgrDiagVehicleUnit::ReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to)
{
    if (vehicle == nullptr) return -4;
    if (Ready() == 0) return -1;
    return m_pCtrl->ReplaceVehicleUnit(*vehicle, from, to);
}

// The item is passed to the core as a unit kind, and the answer concerns the currently selected
// vehicle. With none resolved, SelectedMgr's error is returned and *out is not written.
int COLMgrDiagVehicleUnit::IsSupportModeMonitorItem(int32_t item, int32_t* out)
{
    if (out == nullptr) return -4;
    if (Ready() == 0) return -1;
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    int ret = SelectedMgr(&mgr);
    return ret != 0 ? ret : mgr->IsCanRunUnitKind(item, out);
}

int COLMgrDiagVehicleUnit::IsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out)
{
    if (out == nullptr) return -4;
    if (Ready() == 0) return -1;
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    int ret = SelectedMgr(&mgr);
    return ret != 0 ? ret : mgr->IsSupportModeMonitorItem(item, sub, out);
}

int COLMgrDiagVehicleUnit::IsSupportTraceMonitorItem(int32_t item, int32_t* out)
{
    if (out == nullptr) return -4;
    if (Ready() == 0) return -1;
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    int ret = SelectedMgr(&mgr);
    return ret != 0 ? ret : mgr->IsSupportTraceMonitorItem(item, out);
}

// All three outputs are required; a caller interested in one must still supply the others.
int COLMgrDiagVehicleUnit::IsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c)
{
    if (unit == nullptr || a == nullptr || b == nullptr || c == nullptr) return -4;
    if (Ready() == 0) return -1;
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    int ret = SelectedMgr(&mgr);
    return ret != 0 ? ret : mgr->GetUnitSupportById(*unit, a, b, c);
}

int COLMgrDiagVehicleUnit::BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink)
{
    if (unit == nullptr || sink == nullptr) return -4;
    if (Ready() == 0 || m_pWatcher == nullptr) return -1;
    return m_pWatcher->BeginCheckUnit(unit, sink);
}

// The report id is mandatory here, although the watcher's method is also called with null by
// EndClearTC.
int COLMgrDiagVehicleUnit::EndCheckUnit(int32_t keep, _taguuid_t* reportId)
{
    if (reportId == nullptr) return -4;
    if (Ready() == 0 || m_pWatcher == nullptr) return -1;
    return m_pWatcher->EndCheckUnit(keep, reportId);
}

int COLMgrDiagVehicleUnit::BeginClearTC(IOLIFDiagSink* sink)
{
    if (sink == nullptr) return -4;
    if (Ready() == 0 || m_pWatcher == nullptr) return -1;
    return m_pWatcher->BeginClearTC(sink);
}

// Clearing ends through the same watcher call as a check, with keep 0 and no report id to fill.
int COLMgrDiagVehicleUnit::EndClearTC()
{
    if (Ready() == 0 || m_pWatcher == nullptr) return -1;
    return m_pWatcher->EndCheckUnit(0, nullptr);
}

// Returns from the enclosing method on both branches, so it must be the last statement and
// argument checks must precede it. Ready is not consulted: a current report stays readable during
// a synchronisation, and -1 comes only from the missing watcher or from the watcher itself.
#define OL_WATCHER(call)                      \
    do {                                      \
        if (m_pWatcher == nullptr) return -1; \
        return m_pWatcher->call;              \
    } while (0)

int COLMgrDiagVehicleUnit::GetCurModeReportItemCntByParentItemId(int32_t parent, int32_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurModeReportItemCntByParentItemId(parent, out));
}

int COLMgrDiagVehicleUnit::GetCurModeReportItemValueByParentItemId(int32_t parent, int32_t index,
                                                                   tagOLDiagModeItemValue_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurModeReportItemValueByParentItemId(parent, index, out));
}

int COLMgrDiagVehicleUnit::IsCurModeReportOK(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(IsCurModeReportOK(out));
}

int COLMgrDiagVehicleUnit::GetCurTraceReportSpendMilliSecond(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurTraceReportSpendMilliSecond(out));
}

int COLMgrDiagVehicleUnit::GetCurTraceReportCheckItemCnt(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurTraceReportCheckItemCnt(out));
}

int COLMgrDiagVehicleUnit::GetCurTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurTraceReportCheckItemAtIdx(index, out));
}

int COLMgrDiagVehicleUnit::GetCurTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurTraceReportItemFirstValue(item, out));
}

int COLMgrDiagVehicleUnit::GetCurTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurTraceReportItemLastValue(item, out));
}

int COLMgrDiagVehicleUnit::GetCurTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out)
{
    if (out == nullptr) return -4;
    OL_WATCHER(GetCurTraceReportItemAllValue(item, out));
}
