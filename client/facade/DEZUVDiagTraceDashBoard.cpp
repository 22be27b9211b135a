/*
 * Moves a trace unit's content between objects and a flat record. The two conditions go through
 * the condition functions, while the item ids and shown flags travel as two arrays paired by
 * index.
 */
#include "client/facade/DEZUVDiagTraceDashBoard.h"

#include <vector>

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagTraceDashBoard::clear() {
  // The conditions are reset in place, so other holders of them see the change; the lists are
  // merely released, and other holders keep their entries.
  if (beginCond) beginCond->clear();
  if (endCond) endCond->clear();
  checkItems = nullptr;
  checkItemsShowed = nullptr;
}

std::shared_ptr<DEZUVDiagTraceDashBoard> DEZUVDiagTraceDashBoard::clone() const {
  auto copy = std::make_shared<DEZUVDiagTraceDashBoard>();
  if (beginCond) copy->beginCond = beginCond->clone();
  if (endCond) copy->endCond = endCond->clone();
  // Copies the entries, not the pointer, so the clone can be edited on its own.
  if (checkItems) copy->checkItems = std::make_shared<std::vector<uint32_t>>(*checkItems);
  if (checkItemsShowed) copy->checkItemsShowed = std::make_shared<std::vector<uint32_t>>(*checkItemsShowed);
  return copy;
}

void DEZUVDiagTraceDashBoardToRecord(const DEZUVDiagTraceDashBoard* board, tagOLDiagTraceDashBoard_t& record) {
  DEZUVZeroRecord(&record);
  if (board == nullptr) return;
  DEZUVDiagTraceCondToRecord(board->beginCond.get(), record.beginCond);
  DEZUVDiagTraceCondToRecord(board->endCond.get(), record.endCond);
  const size_t n = board->checkItems ? board->checkItems->size() : 0;
  if (n == 0) return;
  const size_t flags = board->checkItemsShowed ? board->checkItemsShowed->size() : 0;
  record.count = static_cast<int32_t>(n);
  record.itemIds = new int32_t[n];
  record.itemAttrs = new int32_t[n];
  for (size_t i = 0; i < n; ++i) {
    record.itemIds[i] = static_cast<int32_t>((*board->checkItems)[i]);
    // For three items and the flag list {0} this writes 0, 1, 1. Flags beyond the last item are
    // ignored.
    record.itemAttrs[i] = i < flags ? static_cast<int32_t>((*board->checkItemsShowed)[i]) : 1;
  }
}

void DEZUVDiagTraceDashBoardFromRecord(const tagOLDiagTraceDashBoard_t& record, DEZUVDiagTraceDashBoard& board) {
  board.clear();
  DEZUVDiagTraceCondFromRecord(record.beginCond, DEZUVNested(board.beginCond));
  DEZUVDiagTraceCondFromRecord(record.endCond, DEZUVNested(board.endCond));
  // Returns after the conditions are read, so a record without items still delivers both of them.
  if (record.count <= 0 || record.itemIds == nullptr) return;
  const size_t n = static_cast<size_t>(record.count);
  board.checkItems = std::make_shared<std::vector<uint32_t>>(n);
  // Starts every flag at 1, which stands when the record carries no attribute array.
  board.checkItemsShowed = std::make_shared<std::vector<uint32_t>>(n, 1u);
  for (size_t i = 0; i < n; ++i) {
    (*board.checkItems)[i] = static_cast<uint32_t>(record.itemIds[i]);
    if (record.itemAttrs != nullptr) (*board.checkItemsShowed)[i] = static_cast<uint32_t>(record.itemAttrs[i]);
  }
}
