#pragma once
// The previous and current point (a value and its time) of a statistic tool
// that compares consecutive samples. The first accepted sample only fills the
// previous point; each later one moves the current point into the previous
// one and becomes the current point, so consecutive samples are compared.
#include <cstdint>

namespace Obd2Core {

template <class V>
class TAssistPair {
public:
    void Clear()
    {
        m_nHasPrev = 0;
        m_nHasCur = 0;
        m_prev = V{};
        m_cur = V{};
        m_i64PrevTime = 0;
        m_i64CurTime = 0;
    }
    // 1 when the sample completed a pair (previous, current), 0 when it only
    // filled the previous point.
    int Push(const V& value, int64_t time)
    {
        if (m_nHasPrev == 0) {
            m_prev = value;
            m_i64PrevTime = time;
            m_nHasPrev = 1;
            return 0;
        }
        if (m_nHasCur != 0) {
            m_prev = m_cur;
            m_i64PrevTime = m_i64CurTime;
        }
        m_cur = value;
        m_i64CurTime = time;
        m_nHasCur = 1;
        return 1;
    }
    // Current time minus previous time; a sample time that went back (a
    // device file out of order) counts as no time rather than a negative
    // or, through unsigned formulas, a huge span.
    int64_t Span() const { return m_i64CurTime > m_i64PrevTime ? m_i64CurTime - m_i64PrevTime : 0; }

    int32_t m_nHasPrev = 0;
    int32_t m_nHasCur = 0;
    V m_prev{};
    V m_cur{};
    int64_t m_i64PrevTime = 0;
    int64_t m_i64CurTime = 0;
};

// Acceleration in m/s2 of a speed change (km/h) over a span in ms, worked out
// in double and narrowed to float. The span must not be 0.
inline float CalcAssistAccSpeed(int prevSpeedKmh, int speedKmh, int64_t spanMs)
{
    return static_cast<float>(static_cast<double>(speedKmh - prevSpeedKmh) * 277.778 / static_cast<double>(spanMs));
}

} // namespace Obd2Core
