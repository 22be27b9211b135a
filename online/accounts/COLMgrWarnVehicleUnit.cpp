/*
 * Checks the calls on a vehicle's warning list and hands them to the controller borrowed from
 * COLMgrWarnUnit. Open takes that controller, so the units manager has to be open first, and Close
 * drops it again. Each list call tests its pointers (-4), then Gate (-1), and only then
 * dereferences the ids and returns the controller's own result unchanged. Positions are passed on
 * without a range check here.
 */
#include "online/accounts/COLMgrWarnVehicleUnit.h"

#include "core/diagnosis/IWarningUnitCtrl.h"
#include "online/accounts/COLMgrWarnUnit.h"

COLMgrWarnVehicleUnit::COLMgrWarnVehicleUnit(COLMgrWarnUnit* units)
    : m_bOpened(0), m_pUnits(units), m_pCtrl(nullptr)
{
}

// Opened after the account's units, whose controller it shares.
int COLMgrWarnVehicleUnit::Open(int, const tagOLUserLoginResult_t*)
{
    // A second Open without a Close fails and leaves the pointer already held as it was.
    if (m_bOpened != 0) {
        return -1;
    }
    // The pointer is copied once. A controller that the units manager opens later is picked up
    // only by a Close and a new Open here.
    m_pCtrl = m_pUnits != nullptr ? m_pUnits->UnitCtrl() : nullptr;
    if (m_pCtrl == nullptr) {
        return -1;  // no open account core: stays closed
    }
    m_bOpened = 1;
    return 0;
}

int COLMgrWarnVehicleUnit::SetOnline(const tagOLUserLoginResult_t*) { return m_bOpened != 0 ? 0 : -1; }

int COLMgrWarnVehicleUnit::Close()
{
    m_pCtrl = nullptr;
    m_bOpened = 0;
    return 0;
}

int COLMgrWarnVehicleUnit::Gate()
{
    // Asked again on each call, because the units can become busy while this manager stays open.
    // Open sets m_bOpened only after its null check, so a 0 from here also means m_pCtrl is set
    // and callers use it untested.
    if (m_bOpened == 0 || m_pUnits == nullptr || m_pUnits->IsUnitsReady() == 0) {
        return -1;
    }
    return 0;
}

int COLMgrWarnVehicleUnit::GetUnitCntInVehicle(const _taguuid_t* vehicle, int* out)
{
    // Null arguments are reported before the gate, so a null vehicle gives -4 even while closed.
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->GetVehicleUnitCount(*vehicle, out);
}

int COLMgrWarnVehicleUnit::GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->GetVehicleUnitByIdx(*vehicle, position, out);
}

int COLMgrWarnVehicleUnit::HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out)
{
    if (vehicle == nullptr || unit == nullptr || out == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->IsVehicleHasUnit(*vehicle, *unit, out);
}

int COLMgrWarnVehicleUnit::InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position)
{
    if (vehicle == nullptr || unit == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->AddVehicleUnit(*vehicle, *unit, position);
}

int COLMgrWarnVehicleUnit::RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    if (vehicle == nullptr || unit == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->RemoveVehicleUnit(*vehicle, *unit);
}

int COLMgrWarnVehicleUnit::ExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b)
{
    if (vehicle == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->ExchangeVehicleUnit(*vehicle, a, b);
}

int COLMgrWarnVehicleUnit::ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    if (vehicle == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->ReplaceVehicleUnit(*vehicle, from, to);
}
