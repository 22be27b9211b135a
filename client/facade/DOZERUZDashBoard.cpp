/*
 * Carries a meter board's canvas size between the screens' class and the logic's record, and
 * resets it to 640 by 960.
 */
#include "client/facade/DOZERUZDashBoard.h"

#include "client/facade/DEZUVConvert.h"

void DOZERUZDashBoard::clear() { *this = DOZERUZDashBoard(); }

void DOZERUZDashBoardFromRecord(const tagOLVIDashBoard_t& record, DOZERUZDashBoard& board) {
  board.clear();
  board.dialWidth = record.dialWidth;
  board.dialHeight = record.dialHeight;
}

void DOZERUZDashBoardToRecord(const DOZERUZDashBoard* board, tagOLVIDashBoard_t& record) {
  DEZUVZeroRecord(&record);
  // The record is already zero here, so the class defaults are not written.
  if (board == nullptr) return;
  record.dialWidth = board->dialWidth;
  record.dialHeight = board->dialHeight;
}
