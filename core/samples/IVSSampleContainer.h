#pragma once
// The vehicle-state samples of a tour, as its container gives them out: the
// rows of the store (a row per sample that changed a value).
#include "core/samples/TSampleContainerInterface.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

class IVSSampleContainer : public TSampleContainerInterface<tagVSSample_t> {
protected:
    ~IVSSampleContainer() = default;
};

} // namespace Obd2Core
