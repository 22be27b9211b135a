/*
 * Forwards skin-list operations for a vehicle to the core's skin controller, which Open looks up
 * and Close forgets. The list calls share one pattern: a null pointer argument gives -4 whatever
 * the state, a closed manager gives -1, and otherwise the core's own result comes back unchanged.
 * Positions are not range-checked here. m_bOpened is the guard for m_pCtrl, since Open sets both
 * together and only after it has a non-null controller.
 */
#include "online/dashboards/COLMgrVIVehicleSkin.h"
#include "online/dashboards/OLVehicleUnitAt.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "online/core/COLMgrCtrl.h"

COLMgrVIVehicleSkin::COLMgrVIVehicleSkin() : m_bOpened(0), m_pCtrl(nullptr), m_pCoreOverride(nullptr) {}

// Unlike COLMgrVIVehicleUnit::Open, a second call without Close fails with -1 and keeps the
// controller already held.
int COLMgrVIVehicleSkin::Open(int, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        return -1;
    }
    // The override wins, and the global controller is asked only when no override is set.
    Obd2Core::ICtrl* core = m_pCoreOverride;
    if (core == nullptr) {
        COLMgrCtrl* ctrl = OLPeekCtrl();
        core = ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
    }
    Obd2Core::IVISkinCtrl* skins = nullptr;
    if (core == nullptr || core->GetVISkinCtrl(&skins) != 0 || skins == nullptr) {
        return -1;  // no open core: stays closed
    }
    m_pCtrl = skins;
    m_bOpened = 1;
    return 0;
}

int COLMgrVIVehicleSkin::SetOnline(const tagOLUserLoginResult_t*) { return m_bOpened != 0 ? 0 : -1; }

// Succeeds even when nothing is open. The controller is borrowed, so it is dropped without a
// release, and m_pCoreOverride stays for the next Open.
int COLMgrVIVehicleSkin::Close()
{
    m_pCtrl = nullptr;
    m_bOpened = 0;
    return 0;
}

int COLMgrVIVehicleSkin::GetSkinCntInVehicle(const _taguuid_t* vehicle, int* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->GetVehicleUnitCount(*vehicle, out) : -1;
}

int COLMgrVIVehicleSkin::GetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    // The position lookup is shared with COLMgrVIVehicleUnit through OLVehicleUnitAt.
    return m_bOpened != 0 ? OLVehicleUnitAt(m_pCtrl, *vehicle, position, out) : -1;
}

int COLMgrVIVehicleSkin::HasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out)
{
    if (vehicle == nullptr || skin == nullptr || out == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->IsVehicleHasUnit(*vehicle, *skin, out) : -1;
}

int COLMgrVIVehicleSkin::InsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position)
{
    if (vehicle == nullptr || skin == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->AddVehicleUnit(*vehicle, *skin, position) : -1;
}

int COLMgrVIVehicleSkin::RemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin)
{
    if (vehicle == nullptr || skin == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->RemoveVehicleUnit(*vehicle, *skin) : -1;
}

int COLMgrVIVehicleSkin::ExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b)
{
    if (vehicle == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->ExchangeVehicleUnit(*vehicle, a, b) : -1;
}

int COLMgrVIVehicleSkin::ReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    if (vehicle == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pCtrl->ReplaceVehicleUnit(*vehicle, from, to) : -1;
}
