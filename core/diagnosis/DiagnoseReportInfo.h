#pragma once
// What report queries and the upload walk hand out about one diagnosis
// report (not stored in files), and the list of such records.

#include <cstdint>
#include <cstring>

#include "core/foundation/TStructContainer.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

struct tagDiagnoseReportInfo_t {
    _taguuid_t stReportUuid;
    int32_t iBeginTime;    // seconds since 1970, local time
    int32_t iDuration;     // seconds (mode report) or milliseconds (trace report)
    char16_t szTitle[64];
    int32_t iOK;           // 1 when the report's result is OK
};
static_assert(sizeof(tagDiagnoseReportInfo_t) == 156);

class CVDReportInfoCompare {
public:
    static bool IsMatch(const tagDiagnoseReportInfo_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item.stReportUuid, &key, sizeof(key)) == 0;
    }
};

using CDiagnoseReportInfoList = TStructContainer<tagDiagnoseReportInfo_t, _taguuid_t, CVDReportInfoCompare>;

} // namespace Obd2Core
