/*
 * Handles one rule, the middle level between the dashboard and its condition. Writing may allocate
 * a leaf array inside the nested condition record, which the caller must later free.
 */
#include "client/facade/DEZUVWarnAction.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVWarnAction::clear() {
  tixingKind = 1;
  tixingContent.reset();
  // Emptied in place, so other holders of this condition see it cleared too.
  if (cond) cond->clear();
}

std::shared_ptr<DEZUVWarnAction> DEZUVWarnAction::clone() const {
  auto copy = std::make_shared<DEZUVWarnAction>();
  copy->tixingKind = tixingKind;
  copy->tixingContent = tixingContent;
  // Sharing the pointer instead would let edits to the copy reach the original's condition.
  if (cond) copy->cond = cond->clone();
  return copy;
}

void DEZUVWarnActionToRecord(const DEZUVWarnAction* action, tagOLWarnAction_t& record) {
  DEZUVZeroRecord(&record);
  if (action == nullptr) return;
  record.tixingKind = action->tixingKind;
  DEZUVTextToRecord(action->tixingContent, record.tixingContent);
  DEZUVWarnCondToRecord(action->cond.get(), record.cond);
}

void DEZUVWarnActionFromRecord(const tagOLWarnAction_t& record, DEZUVWarnAction& action) {
  action.clear();
  action.tixingKind = record.tixingKind;
  action.tixingContent = DEZUVTextFromRecord(record.tixingContent);
  DEZUVWarnCondFromRecord(record.cond, DEZUVNested(action.cond));
}
