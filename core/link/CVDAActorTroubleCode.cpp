#include "core/link/CVDAActorTroubleCode.h"

#include "core/link/driver/Obd2Lib.h"

CVDAActorTroubleCode::CVDAActorTroubleCode(Obd2Core::CConfigCtrl* config) : CVDAActor(config), m_nCount(0), m_pCodes(nullptr) {}

CVDAActorTroubleCode::~CVDAActorTroubleCode() { CVDAActorTroubleCode::Reset(); }

void CVDAActorTroubleCode::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    delete[] m_pCodes;
    m_pCodes = nullptr;
    m_nCount = 0;
}

int CVDAActorTroubleCode::Start() { return 0; }

int CVDAActorTroubleCode::Stop()
{
    Reset();
    return 0;
}

int CVDAActorTroubleCode::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Reset();
    int32_t count = 0;
    uint16_t* codes = nullptr;
    const int result = Obd2LibReadTroubleCodes(&count, &codes);
    if (codes != nullptr && count > 0) {
        m_pCodes = codes;
        m_nCount = count;
    } else {
        delete[] codes;
    }
    return result;
}

int CVDAActorTroubleCode::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nCount;
}

uint16_t CVDAActorTroubleCode::GetCode(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= m_nCount) return 0;
    return m_pCodes[index];
}
