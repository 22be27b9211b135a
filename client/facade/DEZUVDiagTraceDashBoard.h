// DEZUVDiagTraceDashBoard.h - the content of a trace unit: when recording
// begins and ends, the monitor items it records and whether each is shown.
// Every property starts nil.
#pragma once

#include <memory>

#include "client/facade/DEZUVDiagModeCheckItem.h"
#include "client/facade/DEZUVDiagTraceCond.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagTraceDashBoard {
public:
  std::shared_ptr<DEZUVDiagTraceCond> beginCond;
  std::shared_ptr<DEZUVDiagTraceCond> endCond;
  DEZUVDiagIds checkItems;
  // One flag per entry of checkItems (1 shown); the editor keeps both lists
  // the same length.
  DEZUVDiagIds checkItemsShowed;

  // Clears both conditions (keeping the objects) and drops both lists.
  void clear();
  std::shared_ptr<DEZUVDiagTraceDashBoard> clone() const;
};

// Zero-fills the record and writes it; its arrays are new (freed with the
// dash-board record that holds it). An item without a shown flag (the flag
// list shorter or nil) is written as shown.
void DEZUVDiagTraceDashBoardToRecord(const DEZUVDiagTraceDashBoard* board, tagOLDiagTraceDashBoard_t& record);
// Clears the object, creates missing conditions and fills both; an item count
// of 0 or less leaves both lists nil.
void DEZUVDiagTraceDashBoardFromRecord(const tagOLDiagTraceDashBoard_t& record, DEZUVDiagTraceDashBoard& board);
