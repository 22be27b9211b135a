#pragma once
// The totals of one running tour against a base, so that the user can
// restart them while the tour goes on.
#include "core/samples/DriveFuelRecords.h"
#include "core/samples/TourSample.h"

namespace Obd2Core {

void VDRRunningStart(tagVDRRunningTour_t* r, const tagTourSample_t& tour);
void VDRRunningUpdate(tagVDRRunningTour_t* r, const tagTourSample_t& tour);
void VDRRunningRestart(tagVDRRunningTour_t* r);
void VDRRunningStop(tagVDRRunningTour_t* r);
// out += the running values (distance, times, fuels, spends); beginTime kept.
void VDRAddValues(tagVDRTourInfo_t* out, const tagVDRTourInfo_t& values);

} // namespace Obd2Core
