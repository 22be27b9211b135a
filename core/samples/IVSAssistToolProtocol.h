#pragma once
// The per-run statistic tools over vehicle samples: each folds the decoded
// mode-01 values of one polling turn into a running figure. Begin restarts a
// tool from zero, End closes the run. The dashboard calls them only on the
// vehicle's worker thread or under its VI manager's mutex.
#include <cstdint>

#include "core/link/VSDAValues.h"

namespace Obd2Core {

class IVSAssistToolProtocol {
public:
    // bitmap: the PIDs the turn read (33 bytes); tools that need the speed
    // want PID 0x0D in it. useSampleTime 0 takes the current tick, else timeMs.
    virtual int AddSample(const tagVSDAValues_t* values, const uint8_t* bitmap, int useSampleTime, uint32_t timeMs) = 0;
    virtual int Begin(const uint8_t* supported) = 0;
    virtual int End() = 0;

protected:
    ~IVSAssistToolProtocol() = default;
};

} // namespace Obd2Core
