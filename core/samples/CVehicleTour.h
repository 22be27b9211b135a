#pragma once
// The answers to the screens' questions about one recorded tour, for every
// tour kind: which items the tour carries, smallest and largest value,
// proportions, condensed series, the track and the track cut by value
// ranges. A tour kind only says which item ids it knows and where each
// item's values lie (the eight item-mapping operations). The tour holds one
// reference on its tour sample and keeps no state of its own: every
// question reads the tour sample's containers anew.
#include <atomic>

#include "core/samples/IAssistDataGet.h"
#include "core/samples/ITourSample.h"
#include "core/samples/IVehicleTour.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVehicleTour : public IVehicleTour {
public:
    // Adds a reference to the sample.
    CVehicleTour(CVehicleToolBox* box, ITourSample* sample);

    int Release() override;
    int AddRef() override;
    int GetRefCount() override { return m_nRef.load(); }
    int GetUuid(_taguuid_t* uuid) override { return GetTourId(uuid); }
    int GetTourId(_taguuid_t* out) override;
    int GetTourInfo(tagTourSample_t* out) override;
    int IsSupportItem(int item, int* supported) override;
    int GetProportionStat(int item, int n, const tagMonitorPartitionParam_t* parts, int* ratios) override;
    int GetItemMinMax(int item, tagMonitorValue_t* min, tagMonitorValue_t* max) override;
    int GetContinuousStat(int item, int begin, int end, int step, tagMonitorValueSamples_t* out) override;
    int GetTrackShapePoints(int* count, tagPoint_t** points) override;
    int GetTrackWeightSections(int item, int n, const tagMonitorPartitionParam_t* parts, int* count,
                               tagGeoWeightSection_t** sections) override;
    int GetTrackWeightImportPois(int item, int n, const tagMonitorPartitionParam_t* parts, int* count,
                                 tagGeoImportantPoi_t** pois) override;

    // The tour kind's item mapping. The sources answer 0, or -4 (outputs
    // untouched) for an item the kind does not know.
    virtual int IsESItem(int item) = 0;
    virtual int GetESItemSource(int item, int* type, int* sub) = 0;
    virtual int IsPSItem(int item) = 0;
    virtual int GetPSItemSource(int item, int* type, int* sub) = 0;
    virtual int IsVSItem(int item) = 0;
    virtual int GetVSItemSource(int item, int* pid, int* sub) = 0;
    virtual int IsApplyItem(int item) = 0;
    virtual int GetApplyItemSource(int item, int* type, int* sub) = 0;

    ITourSample* GetTourSample() const { return m_pSample; }
    CVehicleToolBox* GetToolBox() const { return m_pBox; }

protected:
    virtual ~CVehicleTour();

private:
    struct tagResolved_t;
    // The item's series over its container: 0, or -4 for an item the kind
    // does not place or a tour without containers.
    int Resolve(int item, tagResolved_t* out);
    IPSSampleContainer* Track();

    CVehicleToolBox* m_pBox;
    std::atomic<int> m_nRef;
    ITourSample* m_pSample;
};

} // namespace Obd2Core
