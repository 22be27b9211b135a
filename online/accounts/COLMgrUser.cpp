#include "online/accounts/COLMgrUser.h"

#include <cstring>

#include "online/core/IOLVehicleLeaveListen.h"

COLMgrUser::COLMgrUser()
    : m_bOpened(0),
      m_pInfo(new COLMgrUserInfo(this)),
      m_pVehicleSel(new COLMgrUserVehicleSel(m_pInfo)),
      m_pNotify(new COLMgrNotify()),
      m_pGroup(new COLMgrUserGroup())
{
}

COLMgrUser::~COLMgrUser()
{
    delete m_pGroup;
    delete m_pNotify;
    delete m_pInfo;
    m_pInfo = nullptr;
    delete m_pVehicleSel;
}

int COLMgrUser::Open(int online, const tagOLUserLoginResult_t* account)
{
    if (m_bOpened == 0) {
        m_pInfo->Open(online, account);
        m_pVehicleSel->Open(online, account);
        m_pNotify->Open(online, account);
        m_pGroup->Open(online, account);
        m_bOpened = 1;
    }
    return 0;
}

int COLMgrUser::SetOnline(const tagOLUserLoginResult_t* account)
{
    if (m_bOpened == 0) {
        return -1;
    }
    m_pInfo->SetOnline(account);
    m_pVehicleSel->SetOnline(account);
    m_pNotify->SetOnline(account);
    m_pGroup->SetOnline(account);
    return 0;
}

int COLMgrUser::Close()
{
    if (m_bOpened != 0) {
        // The connected vehicle stays remembered for the next opening.
        int connected = 0;
        if (m_pVehicleSel->IsConnectVehicle(&connected) == 0 && connected != 0) {
            m_pVehicleSel->CloseConnection();
        }
        m_pInfo->Close();
        m_pVehicleSel->Close();
        m_pNotify->Close();
        m_pGroup->Close();
        m_bOpened = 0;
    }
    return 0;
}

int COLMgrUser::Run()
{
    if (m_bOpened != 0) {
        m_pInfo->Run();
        m_pVehicleSel->Run();
        m_pNotify->Run();
        m_pGroup->Run();
    }
    return 0;
}

int COLMgrUser::EnterFGRun()
{
    m_pInfo->EnterFGRun();
    m_pVehicleSel->EnterFGRun();
    return 0;
}

void COLMgrUser::OnVehicleDeleted(const _taguuid_t* id)
{
    if (id == nullptr) {
        return;
    }
    m_pGroup->RemoveVehicleBulletinSearch(id);
    // Whatever holds a pointer into the vehicle lets go of it first.
    OLNotifyVehicleLeaving(id);
    _taguuid_t current{};
    if (m_pVehicleSel->GetCurSelVehicle(&current) != 0 || std::memcmp(&current, id, sizeof(current)) != 0) {
        return;  // another vehicle is current
    }
    // The current vehicle goes: the first other vehicle becomes current
    // (its connection, if any, ends with the old one), or none is.
    int count = 0;
    m_pInfo->GetVehicleCount(&count);
    for (int i = 0; i < count; ++i) {
        tagOLVehicleInfo_t other{};
        if (m_pInfo->GetVehicleAtIdx(i, &other) == 0 && std::memcmp(&other.id, id, sizeof(other.id)) != 0) {
            m_pVehicleSel->SelCurVehicle(&other.id);
            return;
        }
    }
    // No other vehicle: the connection ends before its vehicle goes, and
    // nothing stays selected.
    m_pVehicleSel->ClearCurVehicle();
}

void COLMgrUser::OnVehicleDeviceChanged(const _taguuid_t* id)
{
    _taguuid_t current{};
    int connected = 0;
    if (id != nullptr && m_pVehicleSel->GetCurSelVehicle(&current) == 0 &&
        std::memcmp(&current, id, sizeof(current)) == 0 && m_pVehicleSel->IsConnectVehicle(&connected) == 0 &&
        connected != 0) {
        m_pVehicleSel->DisconnectVehicle();
    }
}
