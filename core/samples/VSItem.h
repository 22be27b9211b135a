#pragma once
// Descriptor family of the vehicle-state items: the type is the mode-01 PID
// (0 to 78), the sub-index picks one value of a PID that carries several.
// Stateless.
#include "core/foundation/MonitorValue.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

class CConfigCtrl;

int VSItemGetValueKind(int pid, int sub);
int VSItemGetUnitType(int pid, int sub);
void VSItemGetValueRange(int pid, int sub, tagMonitorValue_t* min, tagMonitorValue_t* max);
int VSItemGetEnumCount(int pid, int sub);
int VSItemGetEnumIndex(int pid, int sub, int n);
int VSItemGetSampleValueKind(int pid, int sub);
int VSItemGetDecimals(int pid, int sub);
void VSItemGetValue(int pid, int sub, const tagVSSample_t* sample, tagMonitorValue_t* out);
void VSItemGetValueText(CConfigCtrl* config, int pid, int sub, const tagMonitorValue_t* value,
                        tagMonitorItemValue_t* out);
int VSItemIsInSample(int pid, int sub, const tagVSSample_t* sample);
// 0 when the sample holds no value of the item although its PID was read: a
// PID the car did not answer (NO DATA or a short answer), a value the car
// left out of its answer or marked as unused (a NaN in the
// record, such as the trim of bank 3 from a one-byte answer), or a monitor of
// bytes C and D whose bit names another monitor on the compression-ignition
// engine the sample reports (all but EGR), or a monitor the car does not
// have (PID 0x01) or that does not run this drive cycle (PID 0x41); else 1.
// Every reader of live values skips such an item as it skips an unsupported
// PID.
int VSItemHasValue(int pid, int sub, const tagVSSample_t* sample);

} // namespace Obd2Core
