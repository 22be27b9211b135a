// DEZUVDiagModeItemValue.h - one result line of a mode report: the item or
// sub-item it reports on, whether it is in order, its title and value text.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagModeItemValue {
public:
  uint32_t itemId = 0;
  bool isOk = true;
  DEZUVText title;
  DEZUVText value;

  void clear();
};

void DEZUVDiagModeItemValueFromRecord(const tagOLDiagModeItemValue_t& record, DEZUVDiagModeItemValue& value);
