#pragma once
// Descriptor family of the position items (ids 1 to 7, types 1 to 7).
// Stateless; the sub-index is not looked at.
#include "core/foundation/MonitorValue.h"
#include "core/samples/PSSample.h"

namespace Obd2Core {

class CConfigCtrl;

int PSItemGetValueKind(int type, int sub);
int PSItemGetUnitType(int type, int sub);
void PSItemGetValueRange(int type, int sub, tagMonitorValue_t* min, tagMonitorValue_t* max);
int PSItemGetEnumCount(int type, int sub);
int PSItemGetEnumIndex(int type, int sub, int n);
int PSItemGetSampleValueKind(int type, int sub);
int PSItemGetDecimals(int type, int sub);
void PSItemGetValue(int type, int sub, const tagPSSample_t* sample, tagMonitorValue_t* out);
void PSItemGetValueText(CConfigCtrl* config, int type, int sub, const tagMonitorValue_t* value,
                        tagMonitorItemValue_t* out);
int PSItemIsInSample(int type, int sub, const tagPSSample_t* sample);

} // namespace Obd2Core
