/*
 * Runs the driver read given at construction and owns the code array it returns. Execute drops the
 * old list before reading, so a failed read never leaves stale codes behind.
 */
#include "core/link/CVDAActorCodeList.h"

CVDAActorCodeList::CVDAActorCodeList(Obd2Core::CConfigCtrl* config, ReadCodesFn read)
    : CVDAActor(config), m_pRead(read), m_nCount(0), m_pCodes(nullptr)
{
}

CVDAActorCodeList::~CVDAActorCodeList() { CVDAActorCodeList::Reset(); }

void CVDAActorCodeList::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    delete[] m_pCodes;
    m_pCodes = nullptr;
    m_nCount = 0;
}

int CVDAActorCodeList::Start() { return 0; }

int CVDAActorCodeList::Stop()
{
    Reset();
    return 0;
}

int CVDAActorCodeList::Execute()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Reset locks the same mutex again, which works because it is recursive.
    Reset();
    int32_t count = 0;
    uint16_t* codes = nullptr;
    const int result = m_pRead(&count, &codes);
    if (codes != nullptr && count > 0) {
        m_pCodes = codes;
        m_nCount = count;
    } else {
        // An array that came with a count of 0 is still ours to free; deleting null does nothing.
        delete[] codes;
    }
    return result;
}

int CVDAActorCodeList::GetCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nCount;
}

uint16_t CVDAActorCodeList::GetCode(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0 || index >= m_nCount) return 0;
    return m_pCodes[index];
}
