/*
 * Ties four account managers into one lifetime and keeps the vehicle selection in step with
 * changes to the vehicle list. Open, SetOnline, Close and Run pass through the managers in a fixed
 * order under one opened flag. The vehicle events go to the group manager and the selection:
 * leaving comes before a deletion and deleted after it.
 */
#include "online/accounts/COLMgrUser.h"

#include <cstring>

#include "online/core/IOLVehicleLeaveListen.h"

COLMgrUser::COLMgrUser(IOLVehicleConnectionHost* host)
    : m_bOpened(0),
      m_pInfo(new COLMgrUserInfo(this)),
      m_pVehicleSel(new COLMgrUserVehicleSel(m_pInfo, host)),
      m_pNotify(new COLMgrNotify()),
      m_pGroup(new COLMgrUserGroup())
{
}

COLMgrUser::~COLMgrUser()
{
    delete m_pGroup;
    delete m_pNotify;
    delete m_pInfo;
    // Cleared so that the getters answer null, not a freed object, while the selection is being
    // deleted.
    m_pInfo = nullptr;
    delete m_pVehicleSel;
}

int COLMgrUser::Open(int online, const tagOLUserLoginResult_t* account)
{
    // A second Open changes nothing, and the managers' own results are not passed on.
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
        // Done before any manager is closed, while the selection can still answer and end the
        // connection.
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
    // Unlike Run, this does not depend on the opened flag.
    m_pInfo->EnterFGRun();
    m_pVehicleSel->EnterFGRun();
    return 0;
}

bool COLMgrUser::IsCurrentVehicle(const _taguuid_t* id)
{
    _taguuid_t current{};
    // Ids are compared byte by byte; with no vehicle selected the answer is false.
    return id != nullptr && m_pVehicleSel->GetCurSelVehicle(&current) == 0 &&
           std::memcmp(&current, id, sizeof(current)) == 0;
}

void COLMgrUser::OnVehicleAdded(const _taguuid_t* id)
{
    if (id != nullptr) {
        m_pGroup->OnVehicleAdded(id);
    }
}

void COLMgrUser::OnVehicleLeaving(const _taguuid_t* id)
{
    if (id == nullptr) {
        return;
    }
    m_pGroup->RemoveVehicleBulletinSearch(id);
    // Whatever holds a pointer into the vehicle lets go of it first.
    OLNotifyVehicleLeaving(id);
    // The connection, if any, ends before its vehicle goes; the selection
    // stays until the vehicle is gone.
    if (IsCurrentVehicle(id)) {
        m_pVehicleSel->DisconnectVehicle();
    }
}

void COLMgrUser::OnVehicleDeleted(const _taguuid_t* id)
{
    // This works after the deletion because the selection still holds the deleted vehicle's id.
    if (!IsCurrentVehicle(id)) {
        return;  // another vehicle is current
    }
    // The current vehicle went: the first other vehicle becomes current, or
    // none is.
    int count = 0;
    m_pInfo->GetVehicleCount(&count);
    for (int i = 0; i < count; ++i) {
        tagOLVehicleInfo_t other{};
        // The deleted id is skipped in case the list still has it: with A deleted from A, B, C, B
        // becomes current.
        if (m_pInfo->GetVehicleAtIdx(i, &other) == 0 && std::memcmp(&other.id, id, sizeof(other.id)) != 0) {
            m_pVehicleSel->SelCurVehicle(&other.id);
            return;
        }
    }
    m_pVehicleSel->ClearCurVehicle();
}

void COLMgrUser::OnVehicleDeviceChanged(const _taguuid_t* id)
{
    // Only a live connection to this very vehicle is ended; a changed adapter on another vehicle,
    // or on an unconnected one, needs nothing.
    _taguuid_t current{};
    int connected = 0;
    if (id != nullptr && m_pVehicleSel->GetCurSelVehicle(&current) == 0 &&
        std::memcmp(&current, id, sizeof(current)) == 0 && m_pVehicleSel->IsConnectVehicle(&connected) == 0 &&
        connected != 0) {
        m_pVehicleSel->DisconnectVehicle();
    }
}
