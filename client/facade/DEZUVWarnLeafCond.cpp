/*
 * Converts one leaf comparison, the lowest level of a rule, to and from its record. It holds no
 * arrays, so writing allocates nothing.
 */
#include "client/facade/DEZUVWarnLeafCond.h"

#include <cstring>

#include "client/facade/DEZUVConvert.h"

void DEZUVWarnLeafCond::clear() { *this = DEZUVWarnLeafCond(); }

void DEZUVWarnLeafCond::setCanSet(bool canSet) {
  if (canSet) {
    // Only bit 0 changes and the other attributes survive: 6 becomes 7 here, and 7 becomes 6
    // below.
    attr |= 1u;
  } else {
    attr &= ~1u;
  }
}

std::shared_ptr<DEZUVWarnLeafCond> DEZUVWarnLeafCond::clone() const {
  return std::make_shared<DEZUVWarnLeafCond>(*this);
}

void DEZUVWarnLeafCondToRecord(const DEZUVWarnLeafCond* leaf, tagOLWarnLeafCond_t& record) {
  DEZUVZeroRecord(&record);
  if (leaf == nullptr) return;
  record.unitId = leaf->unitId;
  record.rel = leaf->rel;
  // Copied as raw bytes, so the two satisfyValue types must keep the same size and layout.
  std::memcpy(&record.satisfyValue, &leaf->satisfyValue, sizeof(record.satisfyValue));
  record.attr = leaf->attr;
}

void DEZUVWarnLeafCondFromRecord(const tagOLWarnLeafCond_t& record, DEZUVWarnLeafCond& leaf) {
  leaf.clear();
  leaf.unitId = record.unitId;
  leaf.rel = record.rel;
  std::memcpy(&leaf.satisfyValue, &record.satisfyValue, sizeof(leaf.satisfyValue));
  leaf.attr = record.attr;
}
