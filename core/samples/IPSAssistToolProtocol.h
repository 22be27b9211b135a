#pragma once
// The per-run statistic tools over the phone's position fixes.
#include "core/samples/PSSample.h"

namespace Obd2Core {

class IPSAssistToolProtocol {
public:
    virtual int AddSample(const tagPSSample_t* sample, int useSampleTime) = 0;
    virtual int Begin() = 0;
    virtual int End() = 0;

protected:
    ~IPSAssistToolProtocol() = default;
};

} // namespace Obd2Core
