// DEZUVDiagDashBoard.h - the content of a diagnosis unit of either kind: a
// mode unit (1) fills modeDB, a trace unit (2) traceDB.
#pragma once

#include <memory>

#include "client/facade/DEZUVDiagModeDashBoard.h"
#include "client/facade/DEZUVDiagTraceDashBoard.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagDashBoard {
public:
  int kind = 0;
  std::shared_ptr<DEZUVDiagModeDashBoard> modeDB;
  std::shared_ptr<DEZUVDiagTraceDashBoard> traceDB;

  void clear();
  // The kind and a clone of the part it names (neither for another kind).
  std::shared_ptr<DEZUVDiagDashBoard> clone() const;
};

// Zero-fills the record, writes the kind and the part it names (another kind
// leaves both parts empty). The record's arrays are new: free them with
// DEZUVDiagDashBoardRecordFree once the core has read it.
void DEZUVDiagDashBoardToRecord(const DEZUVDiagDashBoard* board, tagOLDiagDashBoard_t& record);
// Clears the object (dropping its parts), then fills the part the kind names.
void DEZUVDiagDashBoardFromRecord(const tagOLDiagDashBoard_t& record, DEZUVDiagDashBoard& board);
// Frees every array of the record (ours or the online logic's) and zeroes it.
void DEZUVDiagDashBoardRecordFree(tagOLDiagDashBoard_t& record);
