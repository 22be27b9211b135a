// DEZUVDiagTraceCond.h - a begin or end condition of a trace unit: one level
// of leaves joined by "and" (1) or "or" (2).
#pragma once

#include <memory>

#include "client/facade/DEZUVDiagTraceLeafCond.h"
#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagTraceCond {
public:
  int rel = 1;
  DEZUVArray<DEZUVDiagTraceLeafCond> leafConds;

  void clear();
  std::shared_ptr<DEZUVDiagTraceCond> clone() const;
};

// Zero-fills the record; its leaf array is new (freed with the dash-board
// record that holds it). A null condition writes relation 0 and no leaves.
void DEZUVDiagTraceCondToRecord(const DEZUVDiagTraceCond* cond, tagOLDiagTraceCond_t& record);
// leafConds becomes a new list, empty (not nil) for a record without leaves.
void DEZUVDiagTraceCondFromRecord(const tagOLDiagTraceCond_t& record, DEZUVDiagTraceCond& cond);
