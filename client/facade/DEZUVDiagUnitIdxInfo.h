// DEZUVDiagUnitIdxInfo.h - the index entry of a diagnosis unit, as lists,
// searches and the unit screens show it. Whether the unit is a mode or a
// trace unit is not part of it: the manager asks for a unit's kind.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagUnitIdxInfo {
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

// Every field but the sample picture path, which diagnosis units do not show.
void DEZUVDiagUnitIdxInfoFromRecord(const tagOLDiagUnitIdxInfo_t& record, DEZUVDiagUnitIdxInfo& info);
