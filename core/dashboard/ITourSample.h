#pragma once
// A tour of the vehicle's sample manager as the dashboard sees it: a
// reference-counted entity whose 104-byte tour record can be read, and which
// tells whether it is still being recorded.
#include "core/dashboard/CVVIMDataBase.h"
#include "core/foundation/IEntity.h"

namespace Obd2Core {

class ITourSample : public IEntity {
public:
    virtual int GetTourInfo(tagTourSample_t* out) = 0;
    // 1 while the tour is still being recorded.
    virtual int IsRecording() = 0;

protected:
    ~ITourSample() = default;
};

} // namespace Obd2Core
