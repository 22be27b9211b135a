// TDEZUVMonitorItemFamily.h - the catalogue of monitor items an editor
// offers (meter boards, diagnosis traces, warning rules): the items by
// position and by id, the value range of a number item, the entries of an
// enumerated item and a raw value's display text, written once over a traits
// struct that names one family's flat functions:
//
//   struct Traits {
//     static int GetItemCnt(int* count);
//     static int GetItemByIdx(int index, tagOLMonitorItem_t* out);
//     static int GetItemById(uint32_t id, tagOLMonitorItem_t* out);
//     static int GetMinMax(uint32_t id, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max);
//     static int GetItemsInEnum(uint32_t id, tagOLMonitorItemValue_t* out);
//     static int ValueToItemValue(uint32_t id, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out);
//   };
//
// Answers follow the facade's rule: 0 from the flat function gives true;
// counts answer 0 and lists nil otherwise; out-objects are filled only on
// success (a null one answers false).
#pragma once

#include <cstdint>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVEnumEntries.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DOZERUZMgrCalls.h"

template <class T>
struct TDEZUVMonitorItemFamily {
  static int getRawMonitorItemCnt() {
    int n = 0;
    return T::GetItemCnt(&n) == 0 ? n : 0;
  }

  static bool getRawMonitorItemByItemIdx(DEZUVMonitorItem* item, int itemIdx) {
    return dozeruz_mgr::ReadInto<tagOLMonitorItem_t>(
        item, [&](tagOLMonitorItem_t* r) { return T::GetItemByIdx(itemIdx, r); }, DEZUVMonitorItemFromRecord);
  }

  static bool getRawMonitorItemByItemId(DEZUVMonitorItem* item, uint32_t itemId) {
    return dozeruz_mgr::ReadInto<tagOLMonitorItem_t>(
        item, [&](tagOLMonitorItem_t* r) { return T::GetItemById(itemId, r); }, DEZUVMonitorItemFromRecord);
  }

  static bool getNumberMonitorItemMinValue(DEZUVMonitorValue* value, uint32_t itemId) {
    tagOLMonitorValue_t max;
    return dozeruz_mgr::ReadInto<tagOLMonitorValue_t>(
        value, [&](tagOLMonitorValue_t* min) { return T::GetMinMax(itemId, min, &max); },
        DEZUVMonitorValueFromRecord);
  }

  static bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* value, uint32_t itemId) {
    tagOLMonitorValue_t min;
    return dozeruz_mgr::ReadInto<tagOLMonitorValue_t>(
        value, [&](tagOLMonitorValue_t* max) { return T::GetMinMax(itemId, &min, max); },
        DEZUVMonitorValueFromRecord);
  }

  // One entry per value from the item's minimum to its maximum, read through
  // the bounded helper (DEZUVEnumEntries.h): nil when unreadable or too many,
  // empty when the maximum lies below the minimum.
  static DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t itemId) {
    auto entries = DEZUVReadEnumEntries(
        [itemId](tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) { return T::GetMinMax(itemId, min, max); },
        [itemId](tagOLMonitorItemValue_t* buffer) { return T::GetItemsInEnum(itemId, buffer); });
    if (!entries) return nullptr;
    return DEZUVArrayFromRecords<DEZUVMonitorItemValue>(
        static_cast<int64_t>(entries->size()),
        [&](size_t i, DEZUVMonitorItemValue& v) { DEZUVMonitorItemValueFromRecord((*entries)[i], v); });
  }

  static bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                             uint32_t itemId) {
    tagOLMonitorValue_t raw;
    DEZUVMonitorValueToRecord(value, raw);
    return dozeruz_mgr::ReadInto<tagOLMonitorItemValue_t>(
        itemValue, [&](tagOLMonitorItemValue_t* r) { return T::ValueToItemValue(itemId, &raw, r); },
        DEZUVMonitorItemValueFromRecord);
  }
};
