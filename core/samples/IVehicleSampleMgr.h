#pragma once
// A vehicle's tour sample manager as the online logic and the vehicle's other
// managers see it: the list of stored tours, the upload listing and the
// unpacking of downloaded tours.
#include "core/foundation/DataPack.h"
#include "core/samples/IVehicleTourListSource.h"

namespace Obd2Core {

class IVehicleSampleMgr : public IVehicleTourListSource {
public:
    virtual int GetToursBeginTime(int* out) = 0;
    virtual int GetToursEndTime(int* out) = 0;
    virtual int IsHasTour(const _taguuid_t* tour, int* has) = 0;
    // 5 when no tour waits for upload, else 0; count = tours listed.
    virtual int BeginUploadTours(int* count) = 0;
    // The next listed tour packed into pack; 5 once the list is exhausted,
    // 10 when the tour cannot be loaded.
    virtual int NextUploadTour(tagDataPack_t* pack, tagTourSample_t* info) = 0;
    virtual int SetTourUploaded(const _taguuid_t* tour) = 0;
    virtual int EndUploadTours() = 0;
    // A downloaded tour; *out is handed out (to be released) whenever it was
    // created, the result is the build's.
    virtual int CreateTourSampleFromPack(const tagDataPack_t* pack, ITourSample** out) = 0;

protected:
    ~IVehicleSampleMgr() = default;
};

} // namespace Obd2Core
