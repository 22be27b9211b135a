// DEZUVGeoWeightSection.h - a stretch of a track whose values fall into one
// range.
#pragma once

#include <cstdint>

#include "online/core/OLIFMonitorRecords.h"

class DEZUVGeoWeightSection {
public:
  uint16_t startIdx = 0;   // the section's first point in the track's points
  uint16_t cnt = 0;        // number of points
  uint16_t weightIdx = 0;  // first range holding the values; 0xFFFF none

  void clear();
};

void DEZUVGeoWeightSectionFromRecord(const tagOLGeoWeightSection_t& record, DEZUVGeoWeightSection& section);
