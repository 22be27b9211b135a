/*
 * A tagged board whose kind, not its pointers, decides which of its two nested parts is cloned or
 * converted; arrays made on the way into a record are released by a separate free call.
 */
#include "client/facade/DEZUVDiagDashBoard.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagDashBoard::clear() { *this = DEZUVDiagDashBoard(); }

std::shared_ptr<DEZUVDiagDashBoard> DEZUVDiagDashBoard::clone() const {
  auto copy = std::make_shared<DEZUVDiagDashBoard>();
  copy->kind = kind;
  // With kind 1 a filled traceDB is left behind, and a null modeDB stays null in the copy.
  if (kind == 1 && modeDB) copy->modeDB = modeDB->clone();
  if (kind == 2 && traceDB) copy->traceDB = traceDB->clone();
  return copy;
}

void DEZUVDiagDashBoardToRecord(const DEZUVDiagDashBoard* board, tagOLDiagDashBoard_t& record) {
  DEZUVZeroRecord(&record);
  if (board == nullptr) return;
  record.kind = board->kind;
  if (board->kind == 1) DEZUVDiagModeDashBoardToRecord(board->modeDB.get(), record.mode);
  if (board->kind == 2) DEZUVDiagTraceDashBoardToRecord(board->traceDB.get(), record.trace);
}

void DEZUVDiagDashBoardFromRecord(const tagOLDiagDashBoard_t& record, DEZUVDiagDashBoard& board) {
  board.clear();
  board.kind = record.kind;
  // clear() has already let go of the old parts, so another holder of such a shared part does not
  // see it overwritten here.
  if (record.kind == 2) DEZUVDiagTraceDashBoardFromRecord(record.trace, DEZUVNested(board.traceDB));
  if (record.kind == 1) DEZUVDiagModeDashBoardFromRecord(record.mode, DEZUVNested(board.modeDB));
}

void DEZUVDiagDashBoardRecordFree(tagOLDiagDashBoard_t& record) { OLDiagFreeDashBoard(&record); }
