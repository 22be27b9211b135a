#pragma once
// Item operations over the data-item id space: each dispatches by the item's
// class (position, phone sensor, vehicle value, derived value) to that class's
// descriptor family with the item's (type, sub-index). Stateless; callable
// from any thread.

#include "core/foundation/DataItemTable.h"
#include "core/foundation/MonitorValue.h"
#include "core/samples/ApplySample.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

class CConfigCtrl;

// -1 for an unknown id.
int GetItemValueKind(int id);
// Unit type of the "UnitRel" table; 0 for an unknown id.
int GetItemUnitType(int id);
// Outputs untouched for an unknown id.
void GetItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max);
int GetItemEnumCount(int id);
int GetItemEnumIndex(int id, int value);
int GetItemDecimals(int id);
// The value of the item from a sample of its own class; the output is left
// untouched when the id is not of that class.
void GetItemValue(int id, const tagPSSample_t* sample, tagMonitorValue_t* out);
void GetItemValue(int id, const tagESSample_t* sample, tagMonitorValue_t* out);
void GetItemValue(int id, const tagVSSample_t* sample, tagMonitorValue_t* out);
void GetItemValue(int id, const tagApplySample_t* sample, tagMonitorValue_t* out);
// Output untouched for an unknown id.
void GetItemValueText(CConfigCtrl* config, int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out);

// Stored value kind of the item in its samples; 0 for an unknown id.
int GetItemSampleValueKind(int id);
// 1 for the items whose meters keep no statistics series.
int IsItemWithoutStatistics(int id);
// Decimals of a VS item's PID sub-value (no class test: 1024-1147 only).
int GetVSItemDecimals(int id);

} // namespace Obd2Core
