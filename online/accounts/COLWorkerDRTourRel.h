#pragma once
// The one "related" tour the tour screens show with its statistics: found
// among the tours recorded on this phone, else in the finished download of
// that tour or in the tour search cache. The statistics are the core tour's;
// this worker converts the interface's records and estimates value ranges.
// Every statistic answers the tour's own code; a failed one hands out no array
// (count 0, null) and leaves the caller's ratios as they were.
#include <vector>

#include "online/core/IOLWorker.h"
#include "core/samples/MonitorSeries.h"
#include "online/core/OLIFMonitorRecords.h"
#include "systemlib/system/systemapi.h"

class IOLDRHost;
class COLWorkerDRSearchTour;
class COLWorkerDRDownloadTour;

namespace Obd2Core {
class IVehicleTour;
}

class COLWorkerDRTourRel : public IOLWorker {
public:
    COLWorkerDRTourRel(IOLDRHost* host, COLWorkerDRSearchTour* search, COLWorkerDRDownloadTour* download);
    ~COLWorkerDRTourRel() override;
    COLWorkerDRTourRel(const COLWorkerDRTourRel&) = delete;
    COLWorkerDRTourRel& operator=(const COLWorkerDRTourRel&) = delete;

    // Its work happens in the calls below.
    int Run() override { return 0; }

    int BeginRelTour(const _taguuid_t* vehicle, const _taguuid_t* tour);
    int EndRelTour();
    int IsOpened();
    int IsSupportItem(int itemId, int* supported);
    int GetEstimatePartionParams(int itemId, int timeSpanKind, int* count, tagOLMonitorItemPartitionParam_t* params);
    int GetProportionStat(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params, int* ratios);
    int GetContinuousStat(int itemId, int timeSpanKind, tagOLMonitorValueSamples_t* out);
    int GetTrackShapePoints(int* count, tagPoint_t** points);
    int GetTrackWeightSections(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                               int* sectionCount, tagOLGeoWeightSection_t** sections);
    int GetTrackWeightImportPois(int itemId, int count, const tagOLMonitorItemPartitionParam_t* params,
                                 int* poiCount, tagOLGeoImportantPoi_t** pois);

protected:
    // fuel 1: the tour is opened through the vehicle's fuel manager.
    COLWorkerDRTourRel(IOLDRHost* host, COLWorkerDRSearchTour* search, COLWorkerDRDownloadTour* download, int fuel);

private:
    int Open(const _taguuid_t* vehicle, const _taguuid_t* tour);
    // The caller's ranges in the core's form; false for a negative count.
    static bool Convert(int count, const tagOLMonitorItemPartitionParam_t* params,
                        std::vector<tagMonitorPartitionParam_t>* out);

    sysHandle m_hMutex;
    int m_bOpened;
    COLWorkerDRSearchTour* m_pSearch;
    COLWorkerDRDownloadTour* m_pDownload;
    Obd2Core::IVehicleTour* m_pTour;
    IOLDRHost* m_pHost;
    int m_bFuel;
};
