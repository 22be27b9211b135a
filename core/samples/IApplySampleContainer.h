#pragma once
// The derived drive samples of a tour, as its container gives them out.
#include "core/samples/ApplySample.h"
#include "core/samples/TSampleContainerInterface.h"

namespace Obd2Core {

class IApplySampleContainer : public TSampleContainerInterface<tagApplySample_t> {
protected:
    ~IApplySampleContainer() = default;
};

} // namespace Obd2Core
