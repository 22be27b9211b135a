#pragma once
// The position samples of a tour, as its container gives them out.
#include "core/samples/PSSample.h"
#include "core/samples/TSampleContainerInterface.h"

namespace Obd2Core {

class IPSSampleContainer : public TSampleContainerInterface<tagPSSample_t> {
protected:
    ~IPSSampleContainer() = default;
};

} // namespace Obd2Core
