#pragma once
// The mode side of a diagnosis report: result lines under parent item ids
// (byte 0 the item kind, bytes 1-3 the path below it) and the overall result.

#include "core/diagnosis/DiagnoseModeItemValue.h"
#include "core/diagnosis/IVehicleDiagnoseReport.h"

namespace Obd2Core {

class IVehicleDiagnoseModeReport : public IVehicleDiagnoseReport {
public:
    // Parent 0: the number of items; else the lines of the first item of the
    // id's kind (-1 when there is none).
    virtual int GetItemCntByParentItemId(uint32_t parent, int* count) = 0;
    // Parent 0: the item's kind, OK flag and title (-4 outside the items);
    // else the line of the first item of the id's kind (-1 when there is none).
    virtual int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) = 0;
    // 1 when every item passed (also with no items).
    virtual int IsOK(int* out) = 0;

protected:
    ~IVehicleDiagnoseModeReport() = default;
};

} // namespace Obd2Core
