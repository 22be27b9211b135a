/*
 * Top of the rule tree: copying, writing and reading walk from the dashboard through its actions
 * to their conditions and leaves. Writing allocates one array for the actions and one for the
 * leaves of each action that has some. Two rules, one with three leaves and one with none, thus
 * make two allocations.
 */
#include "client/facade/DEZUVWarnDashBoard.h"

#include <vector>

#include "client/facade/DEZUVConvert.h"
#include "online/accounts/OLWarnRuleConvert.h"

void DEZUVWarnDashBoard::clear() { *this = DEZUVWarnDashBoard(); }

std::shared_ptr<DEZUVWarnDashBoard> DEZUVWarnDashBoard::clone() const {
  auto copy = std::make_shared<DEZUVWarnDashBoard>();
  copy->checkSecond = checkSecond;
  copy->warnSecondSpan = warnSecondSpan;
  copy->actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
  if (actions) {
    for (const auto& action : *actions) {
      if (action) copy->actions->push_back(action->clone());
    }
  }
  return copy;
}

void DEZUVWarnDashBoardToRecord(const DEZUVWarnDashBoard* board, tagOLWarnDashBoard_t& record) {
  // Overwrites the array pointer without freeing it, so a record used before must go through
  // DEZUVWarnDashBoardRecordFree first.
  DEZUVZeroRecord(&record);
  if (board == nullptr) return;
  record.checkSecond = board->checkSecond;
  record.warnSecondSpan = board->warnSecondSpan;
  std::vector<const DEZUVWarnAction*> actions;
  if (board->actions) {
    for (const auto& action : *board->actions) {
      if (action) actions.push_back(action.get());
    }
  }
  if (actions.empty()) return;
  record.actionCount = static_cast<int32_t>(actions.size());
  record.actions = new tagOLWarnAction_t[actions.size()];
  // Each call zeroes its element before filling it, so a rule without leaves ends with a null leaf
  // pointer that can be freed.
  for (size_t i = 0; i < actions.size(); ++i) DEZUVWarnActionToRecord(actions[i], record.actions[i]);
}

void DEZUVWarnDashBoardFromRecord(const tagOLWarnDashBoard_t& record, DEZUVWarnDashBoard& board) {
  board.clear();
  board.checkSecond = record.checkSecond;
  board.warnSecondSpan = record.warnSecondSpan;
  if (record.actionCount <= 0 || record.actions == nullptr) return;
  board.actions = DEZUVArrayFromRecords<DEZUVWarnAction>(
      record.actionCount, [&](size_t i, DEZUVWarnAction& action) { DEZUVWarnActionFromRecord(record.actions[i], action); });
}

void DEZUVWarnDashBoardRecordFree(tagOLWarnDashBoard_t& record) { OLFreeWarnDashBoard(&record); }
