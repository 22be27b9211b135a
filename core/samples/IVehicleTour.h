#pragma once
// One recorded tour as the drive-record and fuel managers and the dashboard
// units see it: the answers the screens ask of a tour's data items. Item ids
// belong to the tour kind (CVehicleTour's item mapping). GetUuid is the tour
// id. Result arrays are made with new[]; the caller frees them with delete[].
#include "core/foundation/IEntity.h"
#include "core/samples/MonitorSeries.h"
#include "core/samples/TourSample.h"

namespace Obd2Core {

class IVehicleTour : public IEntity {
public:
    virtual int GetTourId(_taguuid_t* out) = 0;
    virtual int GetTourInfo(tagTourSample_t* out) = 0;
    virtual int IsSupportItem(int item, int* supported) = 0;
    // Percentages of the tour's samples in each of the n parts. 0; -4 for
    // n < 1 or a null pointer.
    virtual int GetProportionStat(int item, int n, const tagMonitorPartitionParam_t* parts, int* ratios) = 0;
    // 0; -20 (min and max untouched) when the tour's samples do not carry the item.
    virtual int GetItemMinMax(int item, tagMonitorValue_t* min, tagMonitorValue_t* max) = 0;
    // step: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 samples < 1 s apart,
    // other: one run. out is the caller's (FreeMonitorValueSamples).
    virtual int GetContinuousStat(int item, int begin, int end, int step, tagMonitorValueSamples_t* out) = 0;
    virtual int GetTrackShapePoints(int* count, tagPoint_t** points) = 0;
    virtual int GetTrackWeightSections(int item, int n, const tagMonitorPartitionParam_t* parts, int* count,
                                       tagGeoWeightSection_t** sections) = 0;
    virtual int GetTrackWeightImportPois(int item, int n, const tagMonitorPartitionParam_t* parts, int* count,
                                         tagGeoImportantPoi_t** pois) = 0;

protected:
    ~IVehicleTour() = default;
};

} // namespace Obd2Core
