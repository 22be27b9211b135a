/*
 * Copies a trace condition and converts it to and from its flat record, handing each leaf to the
 * leaf's own functions. The copy and the writer both drop null leaves.
 */
#include "client/facade/DEZUVDiagTraceCond.h"

#include <vector>

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagTraceCond::clear() { *this = DEZUVDiagTraceCond(); }

std::shared_ptr<DEZUVDiagTraceCond> DEZUVDiagTraceCond::clone() const {
  auto copy = std::make_shared<DEZUVDiagTraceCond>();
  copy->rel = rel;
  // A nil list stays nil in the copy, while one holding nothing but null leaves becomes empty.
  if (leafConds) {
    copy->leafConds = std::make_shared<std::vector<std::shared_ptr<DEZUVDiagTraceLeafCond>>>();
    for (const auto& leaf : *leafConds) {
      if (leaf) copy->leafConds->push_back(leaf->clone());
    }
  }
  return copy;
}

void DEZUVDiagTraceCondToRecord(const DEZUVDiagTraceCond* cond, tagOLDiagTraceCond_t& record) {
  DEZUVZeroRecord(&record);
  if (cond == nullptr) return;
  record.rel = cond->rel;
  std::vector<const DEZUVDiagTraceLeafCond*> leaves;
  if (cond->leafConds) {
    for (const auto& leaf : *cond->leafConds) {
      if (leaf) leaves.push_back(leaf.get());
    }
  }
  if (leaves.empty()) return;
  record.leafCount = static_cast<int32_t>(leaves.size());
  // The new elements need no zeroing here, because the leaf writer clears each one before filling
  // it.
  record.leafConds = new tagOLDiagTraceLeafCond_t[leaves.size()];
  for (size_t i = 0; i < leaves.size(); ++i) DEZUVDiagTraceLeafCondToRecord(leaves[i], record.leafConds[i]);
}

void DEZUVDiagTraceCondFromRecord(const tagOLDiagTraceCond_t& record, DEZUVDiagTraceCond& cond) {
  cond.clear();
  cond.rel = record.rel;
  // Without a leaf array the count is forced to 0, so the callback does not index a null pointer.
  const int64_t count = record.leafConds != nullptr ? record.leafCount : 0;
  cond.leafConds = DEZUVArrayFromRecords<DEZUVDiagTraceLeafCond>(
      count, [&](size_t i, DEZUVDiagTraceLeafCond& leaf) { DEZUVDiagTraceLeafCondFromRecord(record.leafConds[i], leaf); });
}
