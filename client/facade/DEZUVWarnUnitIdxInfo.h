// DEZUVWarnUnitIdxInfo.h - the index entry of a warning unit, as lists,
// searches and the unit screens show it. Warning units have no picture.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLWarnRecords.h"

class DEZUVWarnUnitIdxInfo {
public:
  _DEZUVUuid_t uuid{};
  DEZUVText title;
  DEZUVText desc;
  uint32_t vehicleType = 0;
  uint32_t version = 0;
  _DEZUVUuid_t parentUuid{};  // the unit it was copied from; all zero for none
  uint32_t parentVersion = 0;
  int attr = 0;  // Obd2Core::UnitAttrEnum: 1 own, 2 own and shared, 3 copied,
                 // 4 copied and modified, 5 copied, modified and shared

  void clear();
};

void DEZUVWarnUnitIdxInfoFromRecord(const tagOLWarnUnitIdxInfo_t& record, DEZUVWarnUnitIdxInfo& info);
