// DOZERUZDashBoard.h - the canvas of a meter-board unit: the logical size in
// which its meters' position ratios are laid out.
#pragma once

#include "online/dashboards/OLVIRecords.h"

class DOZERUZDashBoard {
public:
  int dialWidth = 640;
  int dialHeight = 960;

  void clear();
};

// Copies the record unchanged (a 0 by 0 record gives 0 by 0).
void DOZERUZDashBoardFromRecord(const tagOLVIDashBoard_t& record, DOZERUZDashBoard& board);
// A missing board writes 0 by 0.
void DOZERUZDashBoardToRecord(const DOZERUZDashBoard* board, tagOLVIDashBoard_t& record);
