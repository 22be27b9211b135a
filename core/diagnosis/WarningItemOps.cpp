/*
 * Answers the warning engine's item queries by translating the id and forwarding the call to the
 * common item operations, keeping no state.
 */
#include "core/diagnosis/WarningItemOps.h"

#include "core/dashboard/DataItemOps.h"

namespace Obd2Core {

// The two ids trade places, so a second translation would undo the first. Callers of the functions
// below pass the warning engine's own id, not one already translated.
int WarningItemToCommonId(int id)
{
    if (id == kApplyItemFirst) {
        return kApplyItemFirst + 1;
    }
    if (id == kApplyItemFirst + 1) {
        return kApplyItemFirst;
    }
    return id;
}

int WarningItemGetValueKind(int id) { return GetItemValueKind(WarningItemToCommonId(id)); }

int WarningItemGetUnitType(int id) { return GetItemUnitType(WarningItemToCommonId(id)); }

void WarningItemGetValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    GetItemValueRange(WarningItemToCommonId(id), min, max);
}

int WarningItemGetEnumCount(int id) { return GetItemEnumCount(WarningItemToCommonId(id)); }

int WarningItemGetEnumIndex(int id, int value) { return GetItemEnumIndex(WarningItemToCommonId(id), value); }

void WarningItemGetValueText(CConfigCtrl* config, int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    GetItemValueText(config, WarningItemToCommonId(id), value, out);
}

} // namespace Obd2Core
