#pragma once
// The statistic tools over the phone's position samples. Only satellite
// fixes (kind 2) are taken; network fixes neither fill nor move a pair.
#include "core/samples/PSSample.h"

namespace Obd2Core {

class IPSAssistToolProtocol {
public:
    // useSampleTime 0 takes the tick at the call, else the sample's own time.
    // 0 when accepted, 10 when ignored, -4 for null.
    virtual int AddSample(const tagPSSample_t* sample, int useSampleTime) = 0;
    virtual int Begin() = 0;
    virtual int End() = 0;

protected:
    ~IPSAssistToolProtocol() = default;
};

} // namespace Obd2Core
