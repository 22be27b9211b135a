// DEZUVMonitorItem.h - the description of one data item that can be watched.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLIFMonitorRecords.h"

class DEZUVMonitorItem {
public:
  uint32_t itemId = 0;
  int valueMVK = 0;  // the kind of the item's values (DEZUVMonitorValue::mvk)
  DEZUVText title;
  DEZUVText unit;

  void clear();
};

void DEZUVMonitorItemFromRecord(const tagOLMonitorItem_t& record, DEZUVMonitorItem& item);
