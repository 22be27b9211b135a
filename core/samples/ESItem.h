#pragma once
// Descriptor family of the phone-sensor items (ids 256 to 258, types 1 to 3):
// three angles from the phone's sensors. Stateless; the sub-index is not looked at.
#include "core/foundation/MonitorValue.h"
#include "core/samples/ESSample.h"

namespace Obd2Core {

class CConfigCtrl;

int ESItemGetValueKind(int type, int sub);
int ESItemGetUnitType(int type, int sub);
void ESItemGetValueRange(int type, int sub, tagMonitorValue_t* min, tagMonitorValue_t* max);
int ESItemGetEnumCount(int type, int sub);
int ESItemGetEnumIndex(int type, int sub, int n);
int ESItemGetSampleValueKind(int type, int sub);
int ESItemGetDecimals(int type, int sub);
void ESItemGetValue(int type, int sub, const tagESSample_t* sample, tagMonitorValue_t* out);
void ESItemGetValueText(CConfigCtrl* config, int type, int sub, const tagMonitorValue_t* value,
                        tagMonitorItemValue_t* out);
int ESItemIsInSample(int type, int sub, const tagESSample_t* sample);

} // namespace Obd2Core
