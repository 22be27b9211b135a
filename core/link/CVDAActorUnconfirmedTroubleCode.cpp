#include "core/link/CVDAActorUnconfirmedTroubleCode.h"

#include "core/link/driver/Obd2Lib.h"

CVDAActorUnconfirmedTroubleCode::CVDAActorUnconfirmedTroubleCode(Obd2Core::CConfigCtrl* config) : CVDAActor(config), m_nCount(0), m_pCodes(nullptr) {}

CVDAActorUnconfirmedTroubleCode::~CVDAActorUnconfirmedTroubleCode() { CVDAActorUnconfirmedTroubleCode::Reset(); }

void CVDAActorUnconfirmedTroubleCode::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    delete[] m_pCodes;
    m_pCodes = nullptr;
    m_nCount = 0;
}

int CVDAActorUnconfirmedTroubleCode::Start() { return 0; }

int CVDAActorUnconfirmedTroubleCode::Stop()
{
    Reset();
    return 0;
}

int CVDAActorUnconfirmedTroubleCode::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Reset();
    int32_t count = 0;
    uint16_t* codes = nullptr;
    const int result = Obd2LibReadPendingTroubleCodes(&count, &codes);
    if (codes != nullptr && count > 0) {
        m_pCodes = codes;
        m_nCount = count;
    } else {
        delete[] codes;
    }
    return result;
}

int CVDAActorUnconfirmedTroubleCode::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nCount;
}

uint16_t CVDAActorUnconfirmedTroubleCode::GetCode(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= m_nCount) return 0;
    return m_pCodes[index];
}
