/*
 * Copies a leaf condition and carries it to and from its flat record. The compared value moves as
 * raw bytes, because nothing in the union tells which member is in use.
 */
#include "client/facade/DEZUVDiagTraceLeafCond.h"

#include <cstring>

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagTraceLeafCond::clear() { *this = DEZUVDiagTraceLeafCond(); }

void DEZUVDiagTraceLeafCond::setCanSet(bool canSet) {
  // The other bits survive both ways: attr 6 becomes 7 when set and 6 again when cleared.
  if (canSet) {
    attr |= 1u;
  } else {
    attr &= ~1u;
  }
}

std::shared_ptr<DEZUVDiagTraceLeafCond> DEZUVDiagTraceLeafCond::clone() const {
  return std::make_shared<DEZUVDiagTraceLeafCond>(*this);
}

void DEZUVDiagTraceSatisfyValueToRecord(const tagDEZUVDiagTraceSatisfyValueUnion& value,
                                        tagOLDiagTraceSatisfyValue_t& record) {
  // The header asserts that both types have the same size, so this fills the record exactly;
  // changing either layout must keep them matched.
  std::memcpy(&record, &value, sizeof(record));
}

void DEZUVDiagTraceLeafCondToRecord(const DEZUVDiagTraceLeafCond* leaf, tagOLDiagTraceLeafCond_t& record) {
  DEZUVZeroRecord(&record);
  if (leaf == nullptr) return;
  record.itemId = leaf->itemId;
  record.rel = leaf->rel;
  DEZUVDiagTraceSatisfyValueToRecord(leaf->satisfyValue, record.satisfyValue);
  record.attr = leaf->attr;
}

void DEZUVDiagTraceLeafCondFromRecord(const tagOLDiagTraceLeafCond_t& record, DEZUVDiagTraceLeafCond& leaf) {
  leaf.clear();
  leaf.itemId = record.itemId;
  leaf.rel = record.rel;
  std::memcpy(&leaf.satisfyValue, &record.satisfyValue, sizeof(leaf.satisfyValue));
  leaf.attr = record.attr;
}
