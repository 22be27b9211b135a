// DOZERUZMeterBaseInfo.h - a meter's settings: its texts, the ends of its
// scale and its normal range, its initial value and how its scale and time
// axis are divided.
#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLVIRecords.h"

class DOZERUZMeterBaseInfo {
public:
  DEZUVText title;
  DEZUVText desc;
  DEZUVText unit;
  std::shared_ptr<DEZUVMonitorValue> minValue;
  std::shared_ptr<DEZUVMonitorValue> maxValue;
  std::shared_ptr<DEZUVMonitorValue> normalMinValue;
  std::shared_ptr<DEZUVMonitorValue> normalMaxValue;
  std::shared_ptr<DEZUVMonitorValue> myInitValue;
  int scaleCnt = 10;           // scale divisions
  int unitMultipeBit = 1;      // a label shows the value divided by it
  int holdDecimalBitCnt = 0;   // decimals kept in labels
  int dynaXAxisSecond = 1;     // seconds per division of the moving graph
  int dynaXAxisScaleCnt = 10;  // divisions of that time axis

  // Room of the texts, in UTF-16 units.
  static constexpr size_t kTitleUnits = DEZUVTextRoom<decltype(tagOLVIMeterBaseInfo_t::title)>;
  static constexpr size_t kDescUnits = DEZUVTextRoom<decltype(tagOLVIMeterBaseInfo_t::desc)>;
  static constexpr size_t kUnitUnits = DEZUVTextRoom<decltype(tagOLVIMeterBaseInfo_t::unit)>;

  // Defaults back; texts nil; each value present is cleared in place and kept.
  void clear();
  // A new object with the same texts and ints that shares the five values.
  std::shared_ptr<DOZERUZMeterBaseInfo> clone() const;
};

// Clears, sets the texts, creates each missing value and fills it, then the ints.
void DOZERUZMeterBaseInfoFromRecord(const tagOLVIMeterBaseInfo_t& record, DOZERUZMeterBaseInfo& info);
// Zero-fills the record; texts cut to 31, 511 and 15 units; a missing value
// writes a zero value record.
void DOZERUZMeterBaseInfoToRecord(const DOZERUZMeterBaseInfo* info, tagOLVIMeterBaseInfo_t& record);
