#include "online/accounts/COLMgrUser.h"

COLMgrUser::COLMgrUser()
    : m_bOpened(0), m_pInfo(new COLMgrUserInfo(this)), m_pNotify(new COLMgrNotify()), m_pGroup(new COLMgrUserGroup())
{
}

COLMgrUser::~COLMgrUser()
{
    delete m_pGroup;
    delete m_pNotify;
    delete m_pInfo;
}

int COLMgrUser::Open(int online, const tagOLUserLoginResult_t* account)
{
    if (m_bOpened == 0) {
        m_pInfo->Open(online, account);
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
    m_pNotify->SetOnline(account);
    m_pGroup->SetOnline(account);
    return 0;
}

int COLMgrUser::Close()
{
    if (m_bOpened != 0) {
        m_pInfo->Close();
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
        m_pNotify->Run();
        m_pGroup->Run();
    }
    return 0;
}

int COLMgrUser::EnterFGRun() { return m_pInfo->EnterFGRun(); }

void COLMgrUser::OnVehicleDeleted(const _taguuid_t* id) { m_pGroup->RemoveVehicleBulletinSearch(id); }

void COLMgrUser::OnVehicleDeviceChanged(const _taguuid_t*) {}
