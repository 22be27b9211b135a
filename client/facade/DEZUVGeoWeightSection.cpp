/*
 * Resets a track section and refills it from the logic's record.
 */
#include "client/facade/DEZUVGeoWeightSection.h"

void DEZUVGeoWeightSection::clear() { *this = DEZUVGeoWeightSection(); }

void DEZUVGeoWeightSectionFromRecord(const tagOLGeoWeightSection_t& record, DEZUVGeoWeightSection& section) {
  section.clear();
  section.startIdx = record.startIdx;
  section.cnt = record.count;
  // The cast keeps the low 16 bits, so -1 would become 0xFFFF, the mark for no range.
  section.weightIdx = static_cast<uint16_t>(record.weightIdx);
}
