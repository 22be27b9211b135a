// OLIOSSPGroup.h - the service provider (a dealer group) that looks after a
// vehicle, with its hotlines and staff.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/OLIOSSPHotline.h"
#include "client/facade/OLIOSSPMember.h"
#include "online/core/OLIFSPRecords.h"

class OLIOSSPGroup {
public:
  uint32_t spId = 0;     // the provider's id at the service
  int spType = 0;        // passed through as the service gives it
  _DEZUVShapePoint_t pos{};
  int serviceKind = 1;   // passed through as the service gives it
  DEZUVText name;
  DEZUVText addr;
  DEZUVText logoFilePath;
  DEZUVArray<OLIOSSPHotline> hotlines;  // record order
  DEZUVArray<OLIOSSPMember> members;    // record order

  void clear();
  // Counts are 0 while the arrays are nil. An index outside 0 to count - 1
  // answers nil.
  int getHotlineCnt() const;
  std::shared_ptr<OLIOSSPHotline> getHotlineByIdx(int idx) const;
  int getMemberCnt() const;
  std::shared_ptr<OLIOSSPMember> getMemberByIdx(int idx) const;
};

// The arrays are always new (empty for a count of 0 or less, or a count
// without its array); the record's arrays stay the caller's.
void OLIOSSPGroupFromRecord(const tagOLSPGroup_t& record, OLIOSSPGroup& group);
