#pragma once
// The phone-sensor samples of a tour, as its container gives them out.
#include "core/samples/ESSample.h"
#include "core/samples/TSampleContainerInterface.h"

namespace Obd2Core {

class IESSampleContainer : public TSampleContainerInterface<tagESSample_t> {
protected:
    ~IESSampleContainer() = default;
};

} // namespace Obd2Core
