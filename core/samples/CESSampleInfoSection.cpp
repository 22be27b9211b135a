/*
 * Stores runs of three-angle samples as a base record and one-byte steps, and rebuilds them in
 * either direction. CanAppend must have accepted a sample before MakeDelta encodes it; ApplyDelta
 * and UndoDelta then replay the step on the state.
 */
#include "core/samples/CESSampleInfoSection.h"

#include <cstring>

#include "core/samples/SampleSectionMath.h"

namespace Obd2Core {

void CESSampleInfoSection::StateToSample(const tagESBDDivSampleBaseInfo_t& state, tagESSample_t* out) const
{
    out->u64Time = state.u64Time;
    std::memcpy(out->ucSupport, state.ucSupport, sizeof(out->ucSupport));
    for (int i = 0; i < 3; ++i) {
        out->sValue[i] = state.sValue[i];
    }
}

void CESSampleInfoSection::ApplyDelta(const tagESBDDivSample_t& delta, tagESBDDivSampleBaseInfo_t& state) const
{
    StepTime(delta, state, 1);
    for (int i = 0; i < 3; ++i) {
        // A stored step counts 2 degrees: 10 moves the angle by 20. The arithmetic is
        // whole-number, so UndoDelta reverses it exactly.
        state.sValue[i] = static_cast<int16_t>(state.sValue[i] + 2 * delta.cValue[i]);
    }
}

void CESSampleInfoSection::UndoDelta(const tagESBDDivSample_t& delta, tagESBDDivSampleBaseInfo_t& state) const
{
    StepTime(delta, state, -1);
    for (int i = 0; i < 3; ++i) {
        state.sValue[i] = static_cast<int16_t>(state.sValue[i] - 2 * delta.cValue[i]);
    }
}

bool CESSampleInfoSection::CanAppend(const tagESBDDivSampleBaseInfo_t& state, const tagESSample_t& sample) const
{
    if (!SampleSameSupport(state.ucSupport, sample.ucSupport)) {
        return false;
    }
    // A sample earlier than the last one cannot be held by the unsigned step.
    if (sample.u64Time < state.u64Time || sample.u64Time - state.u64Time >= 65536) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // Tests the state, not the sample, because the state is what drifts. One step adds at most
        // 2 * 128 = 256, so from 30000 the result still fits 16 bits.
        if (state.sValue[i] > kMaxAngleDrift || state.sValue[i] < -kMaxAngleDrift) {
            return false;
        }
    }
    return true;
}

void CESSampleInfoSection::SampleToBase(const tagESSample_t& sample, tagESBDDivSampleBaseInfo_t* base) const
{
    std::memset(base, 0, sizeof(*base));
    base->u64Time = sample.u64Time;
    base->u64EndTime = sample.u64Time;
    std::memcpy(base->ucSupport, sample.ucSupport, sizeof(base->ucSupport));
    for (int i = 0; i < 3; ++i) {
        base->sValue[i] = sample.sValue[i];
    }
}

void CESSampleInfoSection::MakeDelta(const tagESBDDivSampleBaseInfo_t& state, const tagESSample_t& sample,
                                     tagESBDDivSample_t* delta) const
{
    std::memset(delta, 0, sizeof(*delta));
    delta->u16TimeStep = static_cast<uint16_t>(sample.u64Time - state.u64Time);
    for (int i = 0; i < 3; ++i) {
        // From 350 to 10 the shorter arc is 20, stored as 10; the state becomes 370, which equals
        // 10 modulo 360. Division drops an odd degree: a step of 7 is stored as 3 and replayed as
        // 6.
        delta->cValue[i] = static_cast<int8_t>(SampleAngleStep(sample.sValue[i], state.sValue[i]) / 2);
    }
}

} // namespace Obd2Core
