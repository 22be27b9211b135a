// DOZERUZMgrCalls.h - what the VI manager's operations share: reading a
// record into a caller's object, scanning the account's list by id, the
// time of the last search, and ids by pointer for the flat functions.
#pragma once

#include <functional>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVTypes.h"

namespace dozeruz_mgr {

// Calls get(&record) on a zero-filled record and, when it answers 0, fills
// the object from it. False for a null object (nothing is called).
template <class Rec, class Obj, class Get, class Fill>
bool ReadInto(Obj* object, Get&& get, Fill&& fill) {
  if (object == nullptr) return false;
  Rec record;
  DEZUVZeroRecord(&record);
  if (get(&record) != 0) return false;
  fill(record, *object);
  return true;
}

// Reads the count, then the record at each position from 0 upward, and
// answers true at the first record pred accepts (an empty list reads none).
template <class Rec>
bool ScanList(int (*count)(int*), int (*at)(int, Rec*), const std::function<bool(const Rec&)>& pred) {
  int n = 0;
  if (count(&n) != 0) return false;
  for (int i = 0; i < n; ++i) {
    Rec record;
    DEZUVZeroRecord(&record);
    if (at(i, &record) != 0) continue;
    if (pred(record)) return true;
  }
  return false;
}

// The time of the last search as a date; nil when the call fails or gives 0.
inline DEZUVDate LastTime(int (*get)(int*)) {
  int seconds = 0;
  if (get(&seconds) != 0) return std::nullopt;
  return DEZUVDateFromRecordOrNil(seconds);
}

inline bool SameId(const _taguuid_t& a, const _DEZUVUuid_t& b) { return DEZUVUuidFromRecord(a) == b; }

}  // namespace dozeruz_mgr
