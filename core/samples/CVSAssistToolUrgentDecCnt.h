#pragma once
// Urgent decelerations: below -3.5 m/s2, at most one per 10,000 ms.
#include "core/samples/CVSAssistToolUrgentCnt.h"

namespace Obd2Core {

class CVSAssistToolUrgentDecCnt : public CVSAssistToolUrgentCnt {
public:
    static constexpr float kThreshold = -3.5f;
    static constexpr int64_t kQuietMs = 10000;

    CVSAssistToolUrgentDecCnt() : CVSAssistToolUrgentCnt(kQuietMs) {}
    int IsUrgent(float acc) const override { return acc < kThreshold ? 1 : 0; }
};

} // namespace Obd2Core
