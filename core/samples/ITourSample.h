#pragma once
// One recorded (or recording) tour: a reference-counted entity with its
// 104-byte tour record and its four sample containers. IEntity::GetUuid
// gives the tour id as GetTourId does.
#include "core/foundation/IEntity.h"
#include "core/samples/IApplySampleContainer.h"
#include "core/samples/IESSampleContainer.h"
#include "core/samples/IPSSampleContainer.h"
#include "core/samples/IVSSampleContainer.h"
#include "core/samples/TourSample.h"

namespace Obd2Core {

class ITourSample : public IEntity {
public:
    virtual int GetTourId(_taguuid_t* out) { return GetUuid(out); }
    virtual int GetTourInfo(tagTourSample_t* out) = 0;
    // The containers live as long as the tour sample; no reference is added.
    // A tour that keeps no samples (a stand-in that only marks "a tour is
    // running") answers -1 with a null container.
    virtual int GetESContainer(IESSampleContainer** out) { return NoContainer(out); }
    virtual int GetPSContainer(IPSSampleContainer** out) { return NoContainer(out); }
    virtual int GetVSContainer(IVSSampleContainer** out) { return NoContainer(out); }
    virtual int GetApplyContainer(IApplySampleContainer** out) { return NoContainer(out); }
    // 1 while the tour is still being recorded.
    virtual int IsRecording() = 0;

protected:
    ~ITourSample() = default;

private:
    template <class C>
    static int NoContainer(C** out)
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return -1;
    }
};

} // namespace Obd2Core
