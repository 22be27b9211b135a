#pragma once
// The phone-sensor channel, made and owned by the online logic and kept in a
// started vehicle's tool box for its sub-managers.
#include <cstdint>

struct tagESSample_t;

namespace Obd2Core {

class IOSChunnel {
public:
    // The latest phone-sensor record: 0, or -17 when none.
    virtual int GetData(tagESSample_t* out) = 0;
    virtual int IsSupport(int32_t type, int32_t* out) = 0;

protected:
    ~IOSChunnel() = default;
};

} // namespace Obd2Core
