#pragma once
// The position channel of a vehicle run without a phone: no fix ever, and no
// fix kind or value type supported.
#include <cstdint>

#include "core/link/IPSChunnel.h"
#include "core/samples/PSSample.h"

namespace kv_demo {

class CNoPosition : public Obd2Core::IPSChunnel {
public:
    int GetData(tagPSSample_t*) override { return -17; }
    int IsSupportKind(int32_t, int32_t* out) override
    {
        *out = 0;
        return 0;
    }
    int IsSupport(int32_t, int32_t*) override { return 0; }
};

} // namespace kv_demo
