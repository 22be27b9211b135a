#include "online/accounts/COLMgrUser.h"

COLMgrUser::COLMgrUser() : m_bOpened(0), m_pInfo(new COLMgrUserInfo(this)) {}

COLMgrUser::~COLMgrUser() { delete m_pInfo; }

int COLMgrUser::Open(int online, const tagOLUserLoginResult_t* account)
{
    if (m_bOpened == 0) {
        m_pInfo->Open(online, account);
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
    return 0;
}

int COLMgrUser::Close()
{
    if (m_bOpened != 0) {
        m_pInfo->Close();
        m_bOpened = 0;
    }
    return 0;
}

int COLMgrUser::Run()
{
    if (m_bOpened != 0) {
        m_pInfo->Run();
    }
    return 0;
}

int COLMgrUser::EnterFGRun() { return m_pInfo->EnterFGRun(); }

void COLMgrUser::OnVehicleDeleted(const _taguuid_t*) {}

void COLMgrUser::OnVehicleDeviceChanged(const _taguuid_t*) {}
