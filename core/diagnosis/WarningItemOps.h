#pragma once
// The item operations of the warning engine. Its item table pairs the first
// two derived items the other way round from the rest of the core: 4096 is
// the continuous idle time (derived type 2) and 4097 the continuous driving
// time (derived type 1). Every other id is described as everywhere else.
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class CConfigCtrl;

// The id under which the core's common item operations describe the item.
int WarningItemToCommonId(int id);
// -1 for an id outside the item classes.
int WarningItemGetValueKind(int id);
int WarningItemGetUnitType(int id);
void WarningItemGetValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max);
int WarningItemGetEnumCount(int id);
int WarningItemGetEnumIndex(int id, int value);
void WarningItemGetValueText(CConfigCtrl* config, int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out);

} // namespace Obd2Core
