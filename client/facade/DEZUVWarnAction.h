// DEZUVWarnAction.h - one warning rule: what to remind of and how (sound),
// and the condition under which it fires.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVWarnCond.h"
#include "online/accounts/OLWarnRecords.h"

class DEZUVWarnAction {
public:
  // 1 warning with the first sound (default), 2 the second; 16 reminder with
  // the first sound, 17 the second.
  int tixingKind = 1;
  DEZUVText tixingContent;
  std::shared_ptr<DEZUVWarnCond> cond;  // nil until set or read

  // Room of the text, in UTF-16 units.
  static constexpr size_t kTixingContentUnits = DEZUVTextRoom<decltype(tagOLWarnAction_t::tixingContent)>;

  // Kind 1, no text; a condition there is cleared and kept.
  void clear();
  // A copy of the text and the kind, and a clone of the condition (nil stays nil).
  std::shared_ptr<DEZUVWarnAction> clone() const;
};

// Zero-fills the record: the kind, at most 511 units of the text, the
// condition (a nil one gives relation 0 and no leaves).
void DEZUVWarnActionToRecord(const DEZUVWarnAction* action, tagOLWarnAction_t& record);
// The kind and the text; the condition is made when missing and refilled.
void DEZUVWarnActionFromRecord(const tagOLWarnAction_t& record, DEZUVWarnAction& action);
