#pragma once
// The phone's position channel, made and owned by the online logic and kept
// in a started vehicle's tool box for its sub-managers. The vehicle link
// itself calls none of its operations.
#include <cstdint>

struct tagPSSample_t;

namespace Obd2Core {

class IPSChunnel {
public:
    // The latest position record: 0, or -17 when switched off or none yet.
    virtual int GetData(tagPSSample_t* out) = 0;
    virtual int IsSupportKind(int32_t kind, int32_t* out) = 0;
    virtual int IsSupport(int32_t type, int32_t* out) = 0;

protected:
    ~IPSChunnel() = default;
};

} // namespace Obd2Core
