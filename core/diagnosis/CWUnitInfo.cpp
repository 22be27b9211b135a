/*
 * Keeps the rule list under one owner: a list comes in by deep copy or by handover, and the list
 * held before is freed first.
 */
#include "core/diagnosis/CWUnitInfo.h"

#include <cstring>

namespace Obd2Core {

CWUnitInfo::CWUnitInfo() : CUnitComInfo(1)
{
    std::memset(&m_list, 0, sizeof(m_list));
}

CWUnitInfo::~CWUnitInfo() { DestroyWarningCondList(&m_list); }

void CWUnitInfo::Clear()
{
    DestroyWarningCondList(&m_list);
    Reset();
}

void CWUnitInfo::Reset()
{
    CUnitComInfo::Reset();
    DestroyWarningCondList(&m_list);
}

void CWUnitInfo::CopyInfoTo(CWUnitInfo& other) const
{
    if (&other == this) {
        return;
    }
    CopyComInfoTo(other);
    tagWarningCondList_t copy;
    CopyWarningCondList(&m_list, &copy);
    other.TakeList(&copy);
}

void CWUnitInfo::TakeList(tagWarningCondList_t* list)
{
    if (list == &m_list) {
        return;
    }
    DestroyWarningCondList(&m_list);
    m_list = *list;
    // Both structs point at the same rules here, so zeroing the source keeps them from being freed
    // twice.
    std::memset(list, 0, sizeof(*list));
}

} // namespace Obd2Core
