// DEZUVWarnDashBoard.h - the rule content of a warning unit: how often it is
// evaluated, how long before the same rule may fire again, and its rules.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVWarnAction.h"
#include "online/accounts/OLWarnRecords.h"

class DEZUVWarnDashBoard {
public:
  int checkSecond = 0;     // seconds between two evaluations
  int warnSecondSpan = 0;  // seconds before the same rule may fire again
  DEZUVArray<DEZUVWarnAction> actions;  // nil: no rules

  void clear();
  // Always a new action list (empty when this one has none) of clones.
  std::shared_ptr<DEZUVWarnDashBoard> clone() const;
};

// Zero-fills the record and writes the numbers and the rules; the action
// array and each leaf array are new[]: free them with
// DEZUVWarnDashBoardRecordFree once the core has read the record. No rules
// (or a null content) leave the array empty; nil entries are skipped.
void DEZUVWarnDashBoardToRecord(const DEZUVWarnDashBoard* board, tagOLWarnDashBoard_t& record);
// Clears the content, then sets the numbers; actions stays nil for a record
// without rules, else becomes a new list of new actions.
void DEZUVWarnDashBoardFromRecord(const tagOLWarnDashBoard_t& record, DEZUVWarnDashBoard& board);
// Frees every array of the record (ours or the online logic's) and zeroes it.
void DEZUVWarnDashBoardRecordFree(tagOLWarnDashBoard_t& record);
