// DEZUVWarnCond.h - the condition of one warning rule: one level of leaves
// joined by "and" (1, all must hold) or "or" (2, one suffices); no nesting.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVWarnLeafCond.h"
#include "online/accounts/OLWarnRecords.h"

class DEZUVWarnCond {
public:
  int rel = 1;
  DEZUVArray<DEZUVWarnLeafCond> leafConds;  // nil: no leaves

  void clear();
  // Always a new leaf list (empty when this one has none), each leaf a clone.
  std::shared_ptr<DEZUVWarnCond> clone() const;
};

// Zero-fills the record; its leaf array is new[] (freed with the content
// record that holds it, DEZUVWarnDashBoardRecordFree). A null condition
// writes relation 0 and no leaves; nil entries of the list are skipped.
void DEZUVWarnCondToRecord(const DEZUVWarnCond* cond, tagOLWarnCond_t& record);
// Clears the condition, then sets the relation; leafConds stays nil for a
// record without leaves, else becomes a new list of new leaves.
void DEZUVWarnCondFromRecord(const tagOLWarnCond_t& record, DEZUVWarnCond& cond);
