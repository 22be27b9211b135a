#pragma once
// Urgent accelerations: above 1.4 m/s2, at most one per 30,000 ms.
#include "core/samples/CVSAssistToolUrgentCnt.h"

namespace Obd2Core {

class CVSAssistToolUrgentAccCnt : public CVSAssistToolUrgentCnt {
public:
    static constexpr float kThreshold = 1.4f;
    static constexpr int64_t kQuietMs = 30000;

    CVSAssistToolUrgentAccCnt() : CVSAssistToolUrgentCnt(kQuietMs) {}
    int IsUrgent(float acc) const override { return acc > kThreshold ? 1 : 0; }
};

} // namespace Obd2Core
