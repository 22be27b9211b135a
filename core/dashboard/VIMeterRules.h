#pragma once
// What the meters ask of the dashboard engine about their item: the default
// base info of each data item, the default flags and position of a new meter,
// the graphic types and statistic values an item allows, the meter's texts and
// the display form of a value. Stateless apart from the configuration's text
// look-ups.

#include "core/dashboard/VIMeterInfo.h"
#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CConfigCtrl;

// One row of the meter defaults table (zeros for an item without a row).
struct tagMeterDefaultRow_t {
    double minValue;
    double maxValue;
    double normalMinValue;
    double normalMaxValue;
    double myInitValue;
    int32_t scaleCnt;
    int32_t unitMultipeBit;
    int32_t holdDecimalBitCnt;
    int32_t dynaXAxisSecond;
    int32_t dynaXAxisScaleCnt;
};

void GetItemMeterDefaults(int item, tagMeterDefaultRow_t* row);

void InitMeterInfo(int item, const _taguuid_t& uuid, tagVIUnitMeterInfo_t* info, float aspect);
void GetMeterDefaultBaseInfo(int item, tagVIMeterBaseInfo_t* base);
void SetMeterDefaultLayout(tagVIUnitMeterInfo_t* info, float aspect);
int GetMeterSupportGraphicTypeCnt(int item);
int GetMeterSupportGraphicTypeByIdx(int item, int idx);
int IsItemSupportGraphicType(int item, int type);
// statistic 1 current, 2 minimum, 4 maximum, 8 last folded value, 16 average.
int IsItemSupportStatValue(int item, int statistic);
void GetMeterTitleText(CConfigCtrl* config, int item, const char16_t* ownTitle, char16_t out[64]);
void GetMeterDescText(CConfigCtrl* config, int item, const tagVIMeterBaseInfo_t* base, char16_t out[512]);
void GetMeterUnitText(CConfigCtrl* config, int item, const tagVIMeterBaseInfo_t* base, char16_t out[16]);
// A unit multiple of 0 (a board from elsewhere) counts as 1.
void MeterValueToItemValue(CConfigCtrl* config, int item, const tagVIMeterBaseInfo_t* base,
                           const tagMonitorValue_t* value, tagMonitorItemValue_t* out);

} // namespace Obd2Core
