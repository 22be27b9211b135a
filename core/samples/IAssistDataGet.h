#pragma once
// Read access to one value series, as the statistic functions of the samples
// engine walk it: the values in index order with their times.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

// One value of a series with its time span in milliseconds since 1970.
struct tagMonitorValueSample_t {
    int64_t i64Begin;
    int64_t i64End;
    tagMonitorValue_t stValue;
};
static_assert(sizeof(tagMonitorValueSample_t) == 32);

class IAssistDataGet {
public:
    virtual int GetCount() = 0;
    virtual int GetIdxRangeInTime(int begin, int end, int* first, int* count) = 0;
    // idx must be below GetCount.
    virtual int GetValue(int idx, int kind, int sub, tagMonitorValueSample_t* out) = 0;
    virtual int IsSupportItem(int kind, int sub) = 0;
    virtual int GetValueKind(int kind, int sub) = 0;

protected:
    ~IAssistDataGet() = default;
};

} // namespace Obd2Core
