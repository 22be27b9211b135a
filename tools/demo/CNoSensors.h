#pragma once
// The phone-sensor channel of a vehicle run without a phone: no sample ever.
#include <cstdint>

#include "core/link/IOSChunnel.h"
#include "core/samples/ESSample.h"

namespace kv_demo {

class CNoSensors : public Obd2Core::IOSChunnel {
public:
    int GetData(tagESSample_t*) override { return -17; }
    int IsSupport(int32_t, int32_t*) override { return 0; }
};

} // namespace kv_demo
