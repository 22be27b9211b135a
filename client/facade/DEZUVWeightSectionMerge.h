// DEZUVWeightSectionMerge.h - the drive-record screens draw a tour's track
// coloured by value range, section after section. The online logic leaves
// gaps (stretches with no value in any range, weight index -1) between the
// weighted sections; drawn as they are, the track would show holes. The
// merge folds every gap into a neighbour so the coloured sections cover the
// track without holes:
//  - a gap after a weighted section lengthens that section over the gap;
//  - gaps before the first weighted section join it (it starts earlier);
//  - a weighted section begins at the last point of the section added before
//    it, so consecutive sections share a point (an end at point 0 reads as
//    "no section yet" and extends nothing);
//  - a track of gaps only becomes one section of weight 0.
// Start indexes and counts stay 16-bit: every count is taken modulo 65536.
#pragma once

#include <vector>

#include "online/core/OLIFMonitorRecords.h"

// The sections as the logic gave them (track order), merged. A null array or
// a count of 0 or less gives none.
std::vector<tagOLGeoWeightSection_t> DEZUVMergeWeightSections(const tagOLGeoWeightSection_t* sections, int count);
