#pragma once
// The trace side of a diagnosis report: one value series per recorded item,
// each value stamped with the milliseconds since the recording began.

#include "core/diagnosis/IVehicleDiagnoseReport.h"
#include "core/foundation/MonitorValue.h"
#include "core/samples/MonitorSeries.h"

namespace Obd2Core {

class IVehicleDiagnoseTraceReport : public IVehicleDiagnoseReport {
public:
    virtual int GetSpendMilliSecond(int* out) = 0;
    virtual int GetCheckItemCnt(int* out) = 0;
    // The series' item with its title and unit text; -4 outside the series.
    virtual int GetCheckItem(int idx, tagMonitorItem_t* out) = 0;
    // -17 when the item has no series or no sample.
    virtual int GetItemFirstValue(int itemId, tagMonitorItemValue_t* out) = 0;
    virtual int GetItemLastValue(int itemId, tagMonitorItemValue_t* out) = 0;
    // Every sample, times in ms since 1970 (begin time x 1000 + offset); the
    // arrays belong to the caller (FreeMonitorValueSamples). -17 without a
    // series for the item.
    virtual int GetItemAllValue(int itemId, tagMonitorValueSamples_t* out) = 0;

protected:
    ~IVehicleDiagnoseTraceReport() = default;
};

} // namespace Obd2Core
