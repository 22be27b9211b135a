#include "core/dashboard/CVVIMDataBase.h"

#include "core/dashboard/CVVIMDataDouble.h"
#include "core/dashboard/CVVIMDataInt.h"
#include "core/dashboard/CVVIMDataPos.h"

namespace Obd2Core {

CVVIMDataBase::CVVIMDataBase() : m_nDataType(0), m_unitUuid{}, m_meterUuid{}
{
    m_nBeginTime = SysGetTime();
    m_nUpdateTime = m_nBeginTime;
}

int CVVIMDataBase::GetTourRecordRange(int begin, int end, int* first) const
{
    const int count = GetTourRecordCount();
    *first = -1;
    if (count == 0) {
        *first = 0;
        return 0;
    }
    int f = -1;
    int l = -1;
    // Whether the record after the range was found: "the one before the
    // first record" is -1 itself when that is record 0, so a separate flag
    // keeps it apart from "not found".
    bool found = false;
    for (int i = 0; i < count && (f == -1 || !found); ++i) {
        const CVVIMTourRecordBase* r = GetTourRecordByIdx(i);
        if (f == -1 && r->m_nBeginTime >= begin) {
            f = i;
            *first = i;
        }
        if (r->m_nUpdateTime > end && !found) {
            l = i - 1;
            found = true;
        }
    }
    if (f == -1) {
        *first = 0;
        return 0;
    }
    const int last = found ? l : count - 1;
    // A range that ends before it begins holds nothing.
    return last >= f ? last - f + 1 : 0;
}

CVVIMDataBase* CreateVVIMData(int valueType)
{
    switch (valueType) {
    case MONITOR_VALUE_POINT:
        return new CVVIMDataPos();
    case MONITOR_VALUE_REAL:
        return new CVVIMDataDouble();
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        return new CVVIMDataInt();
    default:
        return nullptr;
    }
}

CVVIMDataBase* CreateVVIMDataByCode(int code)
{
    switch (code) {
    case 0:
        return new CVVIMDataInt();
    case 1:
        return new CVVIMDataDouble();
    case 2:
        return new CVVIMDataPos();
    default:
        return nullptr;
    }
}

} // namespace Obd2Core
