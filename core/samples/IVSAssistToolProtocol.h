#pragma once
// The statistic tools over vehicle samples: each folds the samples of one
// tour into one figure that its owner reads from the tool's public members.
// Begin restarts a tool from zero, End closes the run. A tool has no lock:
// its owner calls it from one thread and reads it under its own lock.
#include <cstdint>

#include "core/link/VSDAAnswer.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

class IVSAssistToolProtocol {
public:
    // pidBitmap: the PIDs this sample carries (33 bytes, PID p is bit p-1 from
    // the top bit of byte 0). useSampleTime 0 takes the tick at the call, else
    // timeMs. 0 when the sample was accepted, 10 when the tool ignores it, -4
    // for a null argument.
    virtual int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) = 0;
    // supportedBitmap: the PIDs the vehicle supports; only the fuel tool reads it.
    virtual int Begin(const uint8_t* supportedBitmap) = 0;
    virtual int End() = 0;

protected:
    ~IVSAssistToolProtocol() = default;
};

// 1 when the 33-byte bitmap carries the vehicle speed (PID 0x0D).
inline int AssistHasSpeed(const uint8_t* bitmap) { return bitmap != nullptr && (bitmap[1] & 0x08) != 0 ? 1 : 0; }

// 1 when the sample carries a vehicle speed the car sent. A speed asked for
// but not answered reads 0 in the table: taken as a speed it would count as
// standing still, so the tools skip such a sample as one without the PID.
inline int AssistHasSpeed(const uint8_t* bitmap, const tagVSSample_t* sample)
{
    return AssistHasSpeed(bitmap) != 0 && VSDAHasAnswer(sample->stValues, 0x0D) != 0 ? 1 : 0;
}

} // namespace Obd2Core
