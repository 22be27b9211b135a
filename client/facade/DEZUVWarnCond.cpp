/*
 * Converts a condition and its list of leaves, held as shared objects on one side and as a counted
 * raw array on the other. The record owns the array that writing allocates, so it must not be
 * overwritten before it is freed.
 */
#include "client/facade/DEZUVWarnCond.h"

#include <vector>

#include "client/facade/DEZUVConvert.h"

void DEZUVWarnCond::clear() { *this = DEZUVWarnCond(); }

std::shared_ptr<DEZUVWarnCond> DEZUVWarnCond::clone() const {
  auto copy = std::make_shared<DEZUVWarnCond>();
  copy->rel = rel;
  copy->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnLeafCond>>>();
  if (leafConds) {
    for (const auto& leaf : *leafConds) {
      if (leaf) copy->leafConds->push_back(leaf->clone());
    }
  }
  return copy;
}

void DEZUVWarnCondToRecord(const DEZUVWarnCond* cond, tagOLWarnCond_t& record) {
  DEZUVZeroRecord(&record);
  if (cond == nullptr) return;
  record.rel = cond->rel;
  // Gathering the non-nil leaves first makes count and array agree: a list of leaf, nil, leaf
  // gives leafCount 2 and fills indexes 0 and 1.
  std::vector<const DEZUVWarnLeafCond*> leaves;
  if (cond->leafConds) {
    for (const auto& leaf : *cond->leafConds) {
      if (leaf) leaves.push_back(leaf.get());
    }
  }
  if (leaves.empty()) return;
  record.leafCount = static_cast<int32_t>(leaves.size());
  record.leafConds = new tagOLWarnLeafCond_t[leaves.size()];
  for (size_t i = 0; i < leaves.size(); ++i) DEZUVWarnLeafCondToRecord(leaves[i], record.leafConds[i]);
}

void DEZUVWarnCondFromRecord(const tagOLWarnCond_t& record, DEZUVWarnCond& cond) {
  cond.clear();
  cond.rel = record.rel;
  // Both are checked because the callback below indexes the array up to the count.
  if (record.leafCount <= 0 || record.leafConds == nullptr) return;
  cond.leafConds = DEZUVArrayFromRecords<DEZUVWarnLeafCond>(
      record.leafCount, [&](size_t i, DEZUVWarnLeafCond& leaf) { DEZUVWarnLeafCondFromRecord(record.leafConds[i], leaf); });
}
