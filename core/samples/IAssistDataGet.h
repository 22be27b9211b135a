#pragma once
// Read access to one value series of a tour or of a meter's history, as the
// series statistics walk it: the values in index order, each with its time
// span. Type and sub-index name the item within the series' item class.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

// One value of a series with its begin and end time in milliseconds since 1970.
struct tagMonitorValueSample_t {
    int64_t i64Begin;
    int64_t i64End;
    tagMonitorValue_t stValue;
};
static_assert(sizeof(tagMonitorValueSample_t) == 32);

// How several values of one span fold into one (GetValueKind).
enum AssistFoldKindEnum : int32_t {
    ASSIST_FOLD_LAST = 0,
    ASSIST_FOLD_MIN = 1,
    ASSIST_FOLD_MAX = 2,
    ASSIST_FOLD_AVG = 3,
    ASSIST_FOLD_SUM = 4
};

class IAssistDataGet {
public:
    virtual int GetCount() = 0;
    // begin and end in seconds since 1970: the first index and number of the
    // samples of that span.
    virtual int GetIdxRangeInTime(int begin, int end, int* first, int* count) = 0;
    // idx must be below GetCount.
    virtual int GetValue(int idx, int type, int sub, tagMonitorValueSample_t* out) = 0;
    // 1 when the samples carry the item.
    virtual int IsSupportItem(int type, int sub) = 0;
    // The fold kind of the item (AssistFoldKindEnum).
    virtual int GetValueKind(int type, int sub) = 0;

protected:
    ~IAssistDataGet() = default;
};

} // namespace Obd2Core
