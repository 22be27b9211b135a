#pragma once
// Descriptor family of the derived drive items (ids 4096 to 4112, types 1 to 17).
// Stateless; the sub-index is not looked at. The family has no IsInSample.
#include "core/foundation/MonitorValue.h"
#include "core/samples/ApplySample.h"

namespace Obd2Core {

class CConfigCtrl;

int ApplyItemGetValueKind(int type, int sub);
int ApplyItemGetUnitType(int type, int sub);
void ApplyItemGetValueRange(int type, int sub, tagMonitorValue_t* min, tagMonitorValue_t* max);
int ApplyItemGetEnumCount(int type, int sub);
int ApplyItemGetEnumIndex(int type, int sub, int n);
int ApplyItemGetSampleValueKind(int type, int sub);
int ApplyItemGetDecimals(int type, int sub);
void ApplyItemGetValue(int type, int sub, const tagApplySample_t* sample, tagMonitorValue_t* out);
void ApplyItemGetValueText(CConfigCtrl* config, int type, int sub, const tagMonitorValue_t* value,
                           tagMonitorItemValue_t* out);

} // namespace Obd2Core
