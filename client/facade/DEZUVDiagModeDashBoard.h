// DEZUVDiagModeDashBoard.h - the content of a mode unit: its start condition
// and its check list of root items, each with its chosen sub-items.
//
// The screens show the check list as one flat list, each root followed by its
// sub-items; the index methods answer for a position of that list (0 or NO
// for a negative position or one beyond its end).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/facade/DEZUVDiagModeCheckItem.h"
#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagModeDashBoard {
public:
  // 1 connection started, 2 seconds after it (startParam), 3 repeatedly while
  // connected (every startParam seconds), 4 trouble codes exist, 5 by hand.
  int startCond = 5;
  uint32_t startParam = 0;
  DEZUVArray<DEZUVDiagModeCheckItem> checkItems;

  void clear();
  // Empties both lists, then appends each root's id to rootIds and a list of
  // its sub-item ids to leafIds.
  void getAlreadSeledRootItemIds(std::vector<uint32_t>* rootIds, std::vector<std::vector<uint32_t>>* leafIds) const;
  // Replaces the check list: one root per entry of rootIds with the sub-items
  // of the entry at the same position of leafIds (none when leafIds is
  // shorter).
  void setRootItemIds(const std::vector<uint32_t>& rootIds, const std::vector<std::vector<uint32_t>>& leafIds);
  // Merges: each root id goes to the first root of that id among those
  // present before the call, or to a new root at the end; its sub-items are
  // appended (not merged). Sub-items missing in leafIds count as none.
  void addSeledRootItemIds(const std::vector<uint32_t>& rootIds, const std::vector<std::vector<uint32_t>>& leafIds);

  int totalItemNodeCnt() const;
  bool isCheckItemAtIdx(int idx) const;
  // The root whose block holds the position.
  uint32_t checkItemIdAtIdx(int idx) const;
  // The sub-item at the position; 0 on a root's own position.
  int checkItemLeafIdAt(int idx) const;

  // Always with a check list of its own (empty when the source has none).
  std::shared_ptr<DEZUVDiagModeDashBoard> clone() const;
};

// Zero-fills the record and writes it; its arrays are new and belong to the
// record (freed with the dash-board record that holds it). A null object
// writes a zero record.
void DEZUVDiagModeDashBoardToRecord(const DEZUVDiagModeDashBoard* board, tagOLDiagModeDashBoard_t& record);
// Clears the object; a root count of 0 or less leaves checkItems nil, a root
// without sub-items keeps subItems nil.
void DEZUVDiagModeDashBoardFromRecord(const tagOLDiagModeDashBoard_t& record, DEZUVDiagModeDashBoard& board);
