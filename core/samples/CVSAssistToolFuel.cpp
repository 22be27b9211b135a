/*
 * Estimates fuel and cost from vehicle samples by averaging consumption over stretches and
 * multiplying by distance when driving or by time when standing. AddSample gathers the inputs,
 * computes one consumption value when the formula has all it needs, and adds it to the open
 * driving or idling stretch; a change between moving and standing closes the other kind. Begin has
 * to run first, since it stores the supported PIDs that choose the formula, and End books what is
 * still open.
 */
#include "core/samples/CVSAssistToolFuel.h"

#include <cmath>
#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/VSDAAnswer.h"

namespace Obd2Core {

namespace {
// The PIDs a formula needs before a sample is computed.
bool Ready(int kind, const uint8_t* seen)
{
    if (kind == 1) {
        return IsPidSupportBit(seen, 0x0D) != 0 && IsPidSupportBit(seen, 0x10) != 0;
    }
    if (kind == 2) {
        return IsPidSupportBit(seen, 0x0D) != 0 && IsPidSupportBit(seen, 0x0B) != 0 &&
               IsPidSupportBit(seen, 0x0F) != 0 && IsPidSupportBit(seen, 0x0C) != 0;
    }
    return false;
}

bool Answered(int kind, const tagVSDAValues_t& v)
{
    if (VSDAHasAnswer(v, 0x0D) == 0) return false;
    if (kind == 2) {
        return VSDAHasAnswer(v, 0x0B) != 0 && VSDAHasAnswer(v, 0x0F) != 0 && VSDAHasAnswer(v, 0x0C) != 0;
    }
    // For kind 1 an unanswered air flow does not reject the sample; AddSample takes it as no air.
    return true;
}

void Extremes(float v, float* lo, float* hi)
{
    // Both start at 0 (nothing seen): the first value sets them.
    if (*lo == 0 || v < *lo) *lo = v;
    if (*hi == 0 || v > *hi) *hi = v;
}
} // namespace

CVSAssistToolFuel::CVSAssistToolFuel(CVehicleToolBox* toolBox) : m_pToolBox(toolBox) {}

void CVSAssistToolFuel::Setting(int* grade, float* displacement, float* price) const
{
    // These defaults serve only when there is no tool box. A tool box's setting replaces all
    // three, even with a displacement of 0, which AddSample checks for itself.
    tagVehicleSetting_t s{93, 1.4f, 8.0f};
    if (m_pToolBox != nullptr) s = m_pToolBox->m_setting;
    *grade = s.nFuelGrade;
    *displacement = s.fDisplacement;
    *price = s.fFuelPrice;
}

void CVSAssistToolFuel::CloseDrive(int book)
{
    if (m_i64DriveStart == -1) return;
    if (book != 0 && m_nDriveNum > 0) {
        int grade = 0;
        float displacement = 0;
        float price = 0;
        Setting(&grade, &displacement, &price);
        const int32_t d = m_distance.m_nDistance - m_nDistanceMark;
        m_nDriveDistance += d;
        // Consumption is per 100 km, which is 10,000,000 cm: 500 cm at a mean of 8 l/100 km give
        // 0.0004 litres.
        const double litres = d * static_cast<double>(static_cast<float>(m_dDriveSum / m_nDriveNum)) / 10000000.0;
        m_dDriveFuel += litres;
        m_dDriveCost += price * litres;
        m_nDistanceMark = m_distance.m_nDistance;
    }
    m_i64DriveStart = -1;
    m_dDriveSum = 0;
    m_nDriveNum = 0;
}

void CVSAssistToolFuel::CloseIdle(int64_t t, int book)
{
    if (m_i64IdleStart == -1) return;
    if (book != 0 && m_nIdleNum > 0) {
        int grade = 0;
        float displacement = 0;
        float price = 0;
        Setting(&grade, &displacement, &price);
        // A time before the start counts as 0, so a clock that steps back cannot take idle time or
        // fuel away.
        const int64_t elapsed = t > m_i64IdleStart ? t - m_i64IdleStart : 0;
        m_nIdleTime += static_cast<int32_t>(elapsed);
        const double litres = static_cast<double>(elapsed) * (m_dIdleSum / m_nIdleNum) / 3600000.0;
        m_dIdleFuel += litres;
        m_dIdleCost += price * litres;
    }
    m_i64IdleStart = -1;
    m_dIdleSum = 0;
    m_nIdleNum = 0;
    m_i64IdleLast = 0;
    m_i64IdleSpan = 0;
}

int CVSAssistToolFuel::AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime,
                                 uint64_t timeMs)
{
    if (sample == nullptr || pidBitmap == nullptr) return -4;
    const int64_t t = m_clock.Now(useSampleTime, timeMs);
    m_nLastUseSampleTime = useSampleTime;
    m_u64LastTimeMs = timeMs;
    for (int i = 0; i < 32; ++i) m_ucSeen[i] |= pidBitmap[i];
    // Fed before the early returns below, so distance keeps growing over samples that give no
    // consumption value, and a later driving stretch books it.
    m_distance.AddSample(sample, pidBitmap, useSampleTime, timeMs);

    const int kind = GetFuelCalcMethod(m_ucSupported);
    if (!Ready(kind, m_ucSeen)) return 10;
    // A whole-number input the car did not answer reads 0: the sample is
    // left out (a speed of 0 would book the stretch as idling), and the
    // inputs seen so far wait for the next answered sample.
    if (!Answered(kind, sample->stValues)) return 10;

    int grade = 0;
    float displacement = 0;
    float price = 0;
    Setting(&grade, &displacement, &price);
    // Without an air-flow sensor the fuel follows from the engine size: with
    // none given, every litre would come out 0. No estimate is booked, and
    // the flag tells that apart from a tour that used nothing.
    m_nNoEngineSize = kind == 2 && !(displacement > 0) ? 1 : 0;
    if (m_nNoEngineSize != 0) {
        std::memset(m_ucSeen, 0, sizeof(m_ucSeen));
        return 10;
    }
    const tagVSDAValues_t& v = sample->stValues;
    uint32_t speed = v.ucPid0D;
    m_nMoving = speed != 0 ? 1 : 0;
    // Only the formula sees the raised speed: a 5 is computed as 12, while m_nMoving was taken
    // from the real value and a 0 stays standing.
    if (speed >= 1 && speed <= 12) speed = 12;
    // A MAF the car did not answer is NaN in the table; the sums take it as
    // no air, as they took the zero a failed read used to leave.
    const float maf = std::isnan(v.fPid10) ? 0.0f : v.fPid10;
    m_fCurConsumption = kind == 2 ? CalcFuelConsumptionMap(grade, speed, v.sPid0F, v.usPid0C, v.ucPid0B, displacement)
                                  : CalcFuelConsumptionMaf(grade, speed, 0.0f, maf);
    if (m_nMoving != 0) {
        Extremes(m_fCurConsumption, &m_fMoveMin, &m_fMoveMax);
        // The idling stretch ends at this moving sample's time, so the wait since the last
        // standing sample counts as idling.
        CloseIdle(t, 1);
        if (m_i64DriveStart == -1) {
            m_i64DriveStart = t;
        } else {
            const int32_t d = m_distance.m_nDistance - m_nDistanceMark;
            // The mean covers the earlier samples only; the current value is added after the reset
            // and opens the next stretch. Exactly 1000 cm is not enough to book.
            if (d > 1000 && m_nDriveNum > 0) {
                m_nDriveDistance += d;
                const double litres =
                    d / 10000000.0 * static_cast<double>(static_cast<float>(m_dDriveSum / m_nDriveNum)) * 1.04;
                m_dDriveFuel += litres;
                m_dDriveCost += price * litres;
                m_dDriveSum = 0;
                m_nDriveNum = 0;
                m_i64DriveStart = t;
                m_nDistanceMark = m_distance.m_nDistance;
            }
        }
        m_dDriveSum += m_fCurConsumption;
        ++m_nDriveNum;
    } else {
        Extremes(m_fCurConsumption, &m_fIdleMin, &m_fIdleMax);
        // m_distance already holds the way up to this standing sample, so braking to a stop is
        // booked as driving.
        CloseDrive(1);
        if (m_i64IdleStart == -1) {
            m_i64IdleStart = t;
            m_dIdleSum = m_fCurConsumption;
            m_nIdleNum = 1;
            m_i64IdleSpan = 0;
        } else {
            m_i64IdleSpan += t > m_i64IdleLast ? t - m_i64IdleLast : 0;
            // With a sample each 1000 ms from 0, the span is 5000 at the sixth and still open. The
            // seventh, at 6000, books 6000 ms with the mean of the first six: at 0.9 l/h that is
            // 0.0015 litres. Its own value starts the next stretch.
            if (m_i64IdleSpan > 5000) {
                const int64_t elapsed = t > m_i64IdleStart ? t - m_i64IdleStart : 0;
                m_nIdleTime += static_cast<int32_t>(elapsed);
                const double litres = static_cast<double>(elapsed) * (m_dIdleSum / m_nIdleNum) / 3600000.0;
                m_dIdleFuel += litres;
                m_dIdleCost += price * litres;
                m_i64IdleStart = t;
                m_dIdleSum = m_fCurConsumption;
                m_nIdleNum = 1;
                m_i64IdleSpan = 0;
            } else {
                m_dIdleSum += m_fCurConsumption;
                ++m_nIdleNum;
            }
        }
        m_i64IdleLast = t;
    }
    // Shown while standing with no distance booked yet; a moving vehicle shows its current value
    // instead. Later, 0.002 litres over 2000 cm give 0.002 / 2000 * 10000000 = 10 l/100 km.
    double avg = 50.0;
    if (m_nDriveDistance >= 1) {
        avg = (m_dDriveFuel + m_dIdleFuel) / m_nDriveDistance * 10000000.0;
    } else if (m_nMoving != 0) {
        avg = m_fCurConsumption;
    }
    m_fAvgConsumption = static_cast<float>(avg > 50.0 ? 50.0 : avg);
    std::memset(m_ucSeen, 0, sizeof(m_ucSeen));
    return 0;
}

int CVSAssistToolFuel::Begin(const uint8_t* supportedBitmap)
{
    std::memset(m_ucSeen, 0, sizeof(m_ucSeen));
    std::memset(m_ucSupported, 0, sizeof(m_ucSupported));
    if (supportedBitmap != nullptr) std::memcpy(m_ucSupported, supportedBitmap, sizeof(m_ucSupported));
    m_nMoving = 0;
    m_fCurConsumption = m_fAvgConsumption = 0;
    m_fMoveMin = m_fMoveMax = m_fIdleMin = m_fIdleMax = 0;
    m_nDriveDistance = 0;
    m_dDriveFuel = m_dDriveCost = 0;
    m_nIdleTime = 0;
    m_dIdleFuel = m_dIdleCost = 0;
    m_nNoEngineSize = 0;
    // Drops stretches left open by an earlier tour without booking them.
    CloseDrive(0);
    CloseIdle(0, 0);
    m_distance.Begin(supportedBitmap);
    m_nDistanceMark = 0;
    return 0;
}

int CVSAssistToolFuel::End()
{
    // Repeats the last sample's clock arguments, so the idling stretch closes on the same kind of
    // time it was opened with.
    const int64_t t = m_clock.Now(m_nLastUseSampleTime, m_u64LastTimeMs);
    CloseDrive(1);
    CloseIdle(t, 1);
    // m_distance keeps its sum here, so Begin has to reset it before more samples; otherwise the
    // old distance would be booked again.
    m_nDistanceMark = 0;
    return 0;
}

} // namespace Obd2Core
