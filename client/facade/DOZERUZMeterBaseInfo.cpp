/*
 * Resets, copies and converts a meter's settings. The five values are separate shared objects: a
 * reset clears them in place and a clone copies only the pointers, so clearing or refilling one
 * settings object also changes the values its clones show. Filling from a record starts with that
 * reset, while writing to a record leaves the settings as they are.
 */
#include "client/facade/DOZERUZMeterBaseInfo.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZMeterBaseInfo::clear() {
  // Texts and ints get their defaults from this new object. The five pointers move into it and
  // back with the final assignment, so other holders of a value keep seeing the same object.
  DOZERUZMeterBaseInfo fresh;
  fresh.minValue = std::move(minValue);
  fresh.maxValue = std::move(maxValue);
  fresh.normalMinValue = std::move(normalMinValue);
  fresh.normalMaxValue = std::move(normalMaxValue);
  fresh.myInitValue = std::move(myInitValue);
  for (auto* value : {&fresh.minValue, &fresh.maxValue, &fresh.normalMinValue, &fresh.normalMaxValue,
                      &fresh.myInitValue}) {
    // A value that was never created stays null.
    if (*value) (*value)->clear();
  }
  *this = std::move(fresh);
}

std::shared_ptr<DOZERUZMeterBaseInfo> DOZERUZMeterBaseInfo::clone() const {
  // The copy constructor copies the shared pointers, so a value with one owner has two afterwards.
  return std::make_shared<DOZERUZMeterBaseInfo>(*this);
}

void DOZERUZMeterBaseInfoFromRecord(const tagOLVIMeterBaseInfo_t& record, DOZERUZMeterBaseInfo& info) {
  info.clear();
  info.title = DEZUVTextFromRecord(record.title);
  info.desc = DEZUVTextFromRecord(record.desc);
  info.unit = DEZUVTextFromRecord(record.unit);
  // An existing value object is reused and a missing one created, so all five are present after
  // the fill.
  DEZUVMonitorValueFromRecord(record.minValue, DEZUVNested(info.minValue));
  DEZUVMonitorValueFromRecord(record.maxValue, DEZUVNested(info.maxValue));
  DEZUVMonitorValueFromRecord(record.normalMinValue, DEZUVNested(info.normalMinValue));
  DEZUVMonitorValueFromRecord(record.normalMaxValue, DEZUVNested(info.normalMaxValue));
  DEZUVMonitorValueFromRecord(record.myInitValue, DEZUVNested(info.myInitValue));
  info.scaleCnt = record.scaleCnt;
  info.unitMultipeBit = record.unitMultipeBit;
  info.holdDecimalBitCnt = record.holdDecimalBitCnt;
  info.dynaXAxisSecond = record.dynaXAxisSecond;
  info.dynaXAxisScaleCnt = record.dynaXAxisScaleCnt;
}

void DOZERUZMeterBaseInfoToRecord(const DOZERUZMeterBaseInfo* info, tagOLVIMeterBaseInfo_t& record) {
  DEZUVZeroRecord(&record);
  // A null info leaves the whole record zero, so scaleCnt is 0 there and not the default 10.
  if (info == nullptr) return;
  DEZUVTextToRecord(info->title, record.title);
  DEZUVTextToRecord(info->desc, record.desc);
  DEZUVTextToRecord(info->unit, record.unit);
  // The pointer may be null; that value's record is then zero.
  DEZUVMonitorValueToRecord(info->minValue.get(), record.minValue);
  DEZUVMonitorValueToRecord(info->maxValue.get(), record.maxValue);
  DEZUVMonitorValueToRecord(info->normalMinValue.get(), record.normalMinValue);
  DEZUVMonitorValueToRecord(info->normalMaxValue.get(), record.normalMaxValue);
  DEZUVMonitorValueToRecord(info->myInitValue.get(), record.myInitValue);
  record.scaleCnt = info->scaleCnt;
  record.unitMultipeBit = info->unitMultipeBit;
  record.holdDecimalBitCnt = info->holdDecimalBitCnt;
  record.dynaXAxisSecond = info->dynaXAxisSecond;
  record.dynaXAxisScaleCnt = info->dynaXAxisScaleCnt;
}
