/*
 * Packs samples taken at an unchanged drive time into one base record plus small fixed-point
 * deltas, and rebuilds samples from them. SampleToBase opens a section, CanAppend decides whether
 * the next sample still fits, and MakeDelta then encodes its distance from the current state. For
 * reading, ApplyDelta and UndoDelta move the state one step forward or back, and StateToSample
 * expands it into a full sample. CanAppend, MakeDelta, ApplyDelta and UndoDelta must agree on
 * field widths and on the scale of hundredths used for the float figures.
 */
#include "core/samples/CASampleInfoSectionIdle.h"

#include <cstring>

#include "core/samples/CASampleInfo.h"
#include "core/samples/SampleSectionMath.h"

namespace Obd2Core {

void CASampleInfoSectionIdle::StateToSample(const tagABDDivSampleBaseInfo_t& state, tagApplySample_t* out) const
{
    // Clearing first makes the sample fields that the state does not carry read back as 0.
    std::memset(out, 0, sizeof(*out));
    out->u64Time = state.u64Time;
    std::memcpy(out->ucSupport, state.ucSupport, sizeof(out->ucSupport));
    out->iDriveTime = state.iDriveTime;
    out->iIdleTime = state.iIdleTime;
    out->iHeartTime = state.iHeartTime;
    out->fIdleFuelRate = state.fIdleFuelRate;
    out->fAvgFuelRate = state.fAvgFuelRate;
    out->fIdleFuel = state.fIdleFuel;
    out->fDriveFuel = state.fDriveFuel;
    out->iVSDistance = state.iVSDistance;
    out->fPSAccSpeed = state.fPSAccSpeed;
    out->iPSDistance = state.iPSDistance;
    out->iUrgentAccCount = state.iUrgentAccCount;
    out->iUrgentDecCount = state.iUrgentDecCount;
    // Comes last, so that the figures copied above are already in the sample. The pointer is used
    // unchecked, so the store must exist for as long as samples are read.
    m_pInfo->FillTotals(out);
}

void CASampleInfoSectionIdle::ApplyDelta(const tagABDDivIdleSample_t& delta, tagABDDivSampleBaseInfo_t& state) const
{
    StepTime(delta, state, 1);
    // The delta has no idle-time field; the time step rounded to the nearest second takes its
    // place: 499 ms adds 0, 1499 ms adds 1 and 1500 ms adds 2.
    state.iIdleTime = SampleWrapAdd32(state.iIdleTime, (delta.u16TimeStep + 500) / 1000);
    state.fIdleFuel += delta.ucIdleFuel / 100.0f;
    state.iHeartTime = SampleWrapAdd32(state.iHeartTime, delta.ucHeartTime);
    state.fIdleFuelRate += delta.sIdleFuelRate / 100.0f;
    state.fAvgFuelRate += delta.sAvgFuelRate / 100.0f;
    state.fPSAccSpeed += delta.sPSAccSpeed / 100.0f;
    state.iPSDistance = SampleWrapAdd32(state.iPSDistance, delta.u16PSDistance);
}

// Uses the same rounding and scales as ApplyDelta, so the wrapping integers return to their
// earlier values. The floats may keep a tiny difference after adding and subtracting the same
// fraction, which is why UndoIsExact returns false.
void CASampleInfoSectionIdle::UndoDelta(const tagABDDivIdleSample_t& delta, tagABDDivSampleBaseInfo_t& state) const
{
    StepTime(delta, state, -1);
    state.iIdleTime = SampleWrapSub32(state.iIdleTime, (delta.u16TimeStep + 500) / 1000);
    state.fIdleFuel -= delta.ucIdleFuel / 100.0f;
    state.iHeartTime = SampleWrapSub32(state.iHeartTime, delta.ucHeartTime);
    state.fIdleFuelRate -= delta.sIdleFuelRate / 100.0f;
    state.fAvgFuelRate -= delta.sAvgFuelRate / 100.0f;
    state.fPSAccSpeed -= delta.sPSAccSpeed / 100.0f;
    state.iPSDistance = SampleWrapSub32(state.iPSDistance, delta.u16PSDistance);
}

// Must accept only what MakeDelta can store, because MakeDelta casts without checking. Idle time,
// drive fuel, iVSDistance and the urgent counts are not compared, so a change in them alone does
// not end the section.
bool CASampleInfoSectionIdle::CanAppend(const tagABDDivSampleBaseInfo_t& state,
                                        const tagApplySample_t& sample) const
{
    if (!SampleSameSupport(state.ucSupport, sample.ucSupport) || sample.iDriveTime != state.iDriveTime) {
        return false;
    }
    // Changes held unsigned must not shrink: a sample earlier than the last
    // one, or a figure that went down, starts a new section.
    if (sample.u64Time < state.u64Time || sample.u64Time - state.u64Time >= 65536) {
        return false;
    }
    // The differences are formed in double or 64 bits, so that two distant 32-bit values cannot
    // overflow before the range test. The limits follow the delta fields: 255 for one byte, 65535
    // for two.
    return SampleFitsHundredthsU8(static_cast<double>(sample.fIdleFuel) - state.fIdleFuel) &&
           SampleFitsGrowth(static_cast<int64_t>(sample.iHeartTime) - state.iHeartTime, 255) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fIdleFuelRate) - state.fIdleFuelRate) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fAvgFuelRate) - state.fAvgFuelRate) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fPSAccSpeed) - state.fPSAccSpeed) &&
           SampleFitsGrowth(static_cast<int64_t>(sample.iPSDistance) - state.iPSDistance, 65535);
}

void CASampleInfoSectionIdle::SampleToBase(const tagApplySample_t& sample, tagABDDivSampleBaseInfo_t* base) const
{
    std::memset(base, 0, sizeof(*base));
    base->u64Time = sample.u64Time;
    // A new section holds a single sample, so it ends at the time it starts.
    base->u64EndTime = sample.u64Time;
    std::memcpy(base->ucSupport, sample.ucSupport, sizeof(base->ucSupport));
    base->iDriveTime = sample.iDriveTime;
    base->iIdleTime = sample.iIdleTime;
    base->iHeartTime = sample.iHeartTime;
    base->fIdleFuelRate = sample.fIdleFuelRate;
    base->fAvgFuelRate = sample.fAvgFuelRate;
    base->fIdleFuel = sample.fIdleFuel;
    base->fDriveFuel = sample.fDriveFuel;
    base->fPSAccSpeed = sample.fPSAccSpeed;
    base->iPSDistance = sample.iPSDistance;
    base->iVSDistance = sample.iVSDistance;
    base->iUrgentAccCount = sample.iUrgentAccCount;
    base->iUrgentDecCount = sample.iUrgentDecCount;
}

void CASampleInfoSectionIdle::MakeDelta(const tagABDDivSampleBaseInfo_t& state, const tagApplySample_t& sample,
                                        tagABDDivIdleSample_t* delta) const
{
    std::memset(delta, 0, sizeof(*delta));
    // Fits 16 bits because CanAppend refuses steps of 65536 ms or more.
    delta->u16TimeStep = static_cast<uint16_t>(sample.u64Time - state.u64Time);
    // Idle fuel going from 1.20 to 1.45 is stored as 25, which ApplyDelta turns back into 0.25.
    delta->ucIdleFuel = static_cast<uint8_t>(SampleHundredths(static_cast<double>(sample.fIdleFuel) - state.fIdleFuel));
    delta->ucHeartTime = static_cast<uint8_t>(static_cast<int64_t>(sample.iHeartTime) - state.iHeartTime);
    delta->sIdleFuelRate =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fIdleFuelRate) - state.fIdleFuelRate));
    delta->sAvgFuelRate =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fAvgFuelRate) - state.fAvgFuelRate));
    delta->sPSAccSpeed =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fPSAccSpeed) - state.fPSAccSpeed));
    delta->u16PSDistance = static_cast<uint16_t>(static_cast<int64_t>(sample.iPSDistance) - state.iPSDistance);
}

} // namespace Obd2Core
