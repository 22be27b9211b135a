#include "online/dashboards/COLMgrVI.h"

#include <initializer_list>

// Skin and vehicle skin managers' headers join below this line.
#include "online/dashboards/COLMgrVISkin.h"
#include "online/dashboards/COLMgrVIVehicleSkin.h"

// The vehicle unit manager's header joins below this line.
#include "online/dashboards/COLMgrVIVehicleUnit.h"

namespace {
// A sub-manager call that skips the ones not built.
template <class TFn>
void Each(std::initializer_list<COLMgr*> mgrs, TFn&& fn)
{
    for (COLMgr* m : mgrs) {
        if (m != nullptr) {
            fn(m);
        }
    }
}
}  // namespace

// The skin manager (slot 0).
COLMgr* COLMgrVI::CreateSkinMgr(IOLIFVISkinMgr** ops)
{
    auto* m = new COLMgrVISkin();
    *ops = m;
    return m;
}

// The vehicle skin manager (slot 1).
COLMgr* COLMgrVI::CreateVehicleSkinMgr(IOLIFVIVehicleSkinMgr** ops)
{
    auto* m = new COLMgrVIVehicleSkin();
    *ops = m;
    return m;
}

// The vehicle unit manager (slot 3); it asks the unit manager whether the units are ready.
COLMgr* COLMgrVI::CreateVehicleUnitMgr(COLMgrVIUnit* units, IOLIFVIVehicleUnitMgr** ops)
{
    auto* m = new COLMgrVIVehicleUnit(units);
    *ops = m;
    return m;
}

COLMgrVI::COLMgrVI()
    : m_bOpened(0),
      m_bOnline(0),
      m_pSkin(nullptr),
      m_pIFSkin(nullptr),
      m_pUnit(nullptr),
      m_pVehicleSkin(nullptr),
      m_pIFVehicleSkin(nullptr),
      m_pVehicleUnit(nullptr),
      m_pIFVehicleUnit(nullptr)
{
    m_pSkin = CreateSkinMgr(&m_pIFSkin);
    m_pUnit = new COLMgrVIUnit();
    m_pVehicleSkin = CreateVehicleSkinMgr(&m_pIFVehicleSkin);
    m_pVehicleUnit = CreateVehicleUnitMgr(m_pUnit, &m_pIFVehicleUnit);
}

COLMgrVI::~COLMgrVI()
{
    Close();
    // Deleted in the order of creation; the vehicle unit manager last
    // touches the unit manager in its own Close, which ran above.
    delete m_pSkin;
    delete m_pVehicleSkin;
    delete m_pVehicleUnit;
    delete m_pUnit;
}

int COLMgrVI::Open(int online, const tagOLUserLoginResult_t* account)
{
    if (m_bOpened != 0) {
        return 0;
    }
    Each({m_pSkin, m_pUnit, m_pVehicleSkin, m_pVehicleUnit}, [&](COLMgr* m) { m->Open(online, account); });
    m_bOpened = 1;
    m_bOnline = online != 0 ? 1 : 0;
    return 0;
}

int COLMgrVI::SetOnline(const tagOLUserLoginResult_t* account)
{
    if (m_bOpened == 0 || m_bOnline != 0) {
        return -1;
    }
    m_bOnline = 1;
    Each({m_pVehicleSkin, m_pVehicleUnit, m_pSkin, m_pUnit}, [&](COLMgr* m) { m->SetOnline(account); });
    return 0;
}

int COLMgrVI::Close()
{
    if (m_bOpened != 0) {
        Each({m_pVehicleSkin, m_pVehicleUnit, m_pSkin, m_pUnit}, [](COLMgr* m) { m->Close(); });
        m_bOpened = 0;
        m_bOnline = 0;
    }
    return 0;
}

int COLMgrVI::Run()
{
    if (m_bOpened != 0) {
        Each({m_pVehicleSkin, m_pVehicleUnit, m_pSkin, m_pUnit}, [](COLMgr* m) { m->Run(); });
    }
    return 0;
}

// Skins have no list of the user's to send: only the boards' family counts.
void COLMgrVI::BeginLogoff()
{
    if (m_bOpened != 0) {
        m_pUnit->Family().BeginLogoff();
    }
}

int COLMgrVI::IsLogoffSettled() { return m_bOpened != 0 ? m_pUnit->Family().IsLogoffSettled() : 1; }

IOLIFVISkinMgr* COLMgrVI::GetVISkinMgr() { return m_bOpened != 0 ? m_pIFSkin : nullptr; }
IOLIFVIVehicleSkinMgr* COLMgrVI::GetVIVehicleSkinMgr() { return m_bOpened != 0 ? m_pIFVehicleSkin : nullptr; }
IOLIFVIUnitMgr* COLMgrVI::GetVIUnitMgr() { return m_bOpened != 0 ? m_pUnit : nullptr; }
IOLIFVIVehicleUnitMgr* COLMgrVI::GetVIVehicleUnitMgr() { return m_bOpened != 0 ? m_pIFVehicleUnit : nullptr; }
