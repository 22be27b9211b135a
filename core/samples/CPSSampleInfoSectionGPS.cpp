/*
 * Packs satellite fixes as one full base record followed by small differences. CanAppend decides
 * whether a sample fits the narrow delta fields, SampleToBase makes the full record, and MakeDelta
 * the difference to a running state. ApplyDelta moves that state one sample forward, UndoDelta one
 * back, and StateToSample turns it into a sample. MakeDelta narrows its values without checking
 * them, so it depends on CanAppend having accepted the same state and sample.
 */
#include "core/samples/CPSSampleInfoSectionGPS.h"

#include <cstring>

#include "core/samples/SampleSectionMath.h"

namespace Obd2Core {

namespace {

// Inclusive at both ends. Callers widen to 64 bits before subtracting, because the difference of
// two 32-bit values can overflow 32 bits.
bool Within(int64_t d, int64_t limit) { return d <= limit && d >= -limit; }

} // namespace

void CPSSampleInfoSectionGPS::StateToSample(const tagPSBDDivGPSSampleBaseInfo_t& state, tagPSSample_t* out) const
{
    out->u64Time = state.u64Time;
    std::memcpy(out->ucSupport, state.ucSupport, sizeof(out->ucSupport));
    out->iFixKind = 2;
    out->iAccuracy = state.iAccuracy;
    out->iAltitude = state.sAltitude;
    out->iCourse = state.sCourse;
    out->iSpeed = state.u16Speed;
    out->iFixTime = state.iFixTime;
    out->ptPos.x = state.iX;
    out->ptPos.y = state.iY;
}

void CPSSampleInfoSectionGPS::ApplyDelta(const tagPSBDDivGPSSample_t& delta,
                                         tagPSBDDivGPSSampleBaseInfo_t& state) const
{
    StepTime(delta, state, 1);
    state.iAccuracy = SampleWrapAdd32(state.iAccuracy, delta.cAccuracy);
    state.iX = SampleWrapAdd32(state.iX, delta.sX);
    state.iY = SampleWrapAdd32(state.iY, delta.sY);
    state.sAltitude = static_cast<int16_t>(state.sAltitude + delta.cAltitude);
    // The delta holds half the course step. From 350 to 10 degrees the step is 20, the delta 10
    // and the new state 370, not 10.
    state.sCourse = static_cast<int16_t>(state.sCourse + 2 * delta.cCourse);
    state.u16Speed = static_cast<uint16_t>(state.u16Speed + delta.cSpeed);
    state.iFixTime = SampleWrapAdd32(state.iFixTime, delta.ucFixTime);
}

// Must mirror ApplyDelta field by field, factor 2 of the course included, or walking back would
// not return to the earlier state.
void CPSSampleInfoSectionGPS::UndoDelta(const tagPSBDDivGPSSample_t& delta,
                                        tagPSBDDivGPSSampleBaseInfo_t& state) const
{
    StepTime(delta, state, -1);
    state.iAccuracy = SampleWrapSub32(state.iAccuracy, delta.cAccuracy);
    state.iX = SampleWrapSub32(state.iX, delta.sX);
    state.iY = SampleWrapSub32(state.iY, delta.sY);
    state.sAltitude = static_cast<int16_t>(state.sAltitude - delta.cAltitude);
    state.sCourse = static_cast<int16_t>(state.sCourse - 2 * delta.cCourse);
    state.u16Speed = static_cast<uint16_t>(state.u16Speed - delta.cSpeed);
    state.iFixTime = SampleWrapSub32(state.iFixTime, delta.ucFixTime);
}

bool CPSSampleInfoSectionGPS::CanAppend(const tagPSBDDivGPSSampleBaseInfo_t& state,
                                        const tagPSSample_t& sample) const
{
    if (sample.iFixKind != 2 || !SampleSameSupport(state.ucSupport, sample.ucSupport)) {
        return false;
    }
    // Time may stand still but not run backwards, and the step must fit the unsigned 16-bit field:
    // 65534 is accepted, 65535 refused.
    if (sample.u64Time < state.u64Time || sample.u64Time - state.u64Time > 65534) {
        return false;
    }
    // A step of 31999 either way fits the signed 16-bit delta, as 119 below fits the signed 8-bit
    // ones.
    if (!Within(static_cast<int64_t>(sample.ptPos.x) - state.iX, 31999) ||
        !Within(static_cast<int64_t>(sample.ptPos.y) - state.iY, 31999)) {
        return false;
    }
    if (!Within(static_cast<int64_t>(sample.iAccuracy) - state.iAccuracy, 119) ||
        !Within(static_cast<int64_t>(sample.iAltitude) - state.sAltitude, 119) ||
        !Within(static_cast<int64_t>(sample.iSpeed) - state.u16Speed, 119)) {
        return false;
    }
    // Tests the state, not the sample: one more step turns the course by at most 180, so a state
    // of 30000 can reach 30180, still below 32767.
    if (state.sCourse > kMaxCourseDrift || state.sCourse < -kMaxCourseDrift) {
        return false;
    }
    // The delta byte is unsigned, so the fix time may advance by 0 to 255 but not go back.
    const int64_t fix = static_cast<int64_t>(sample.iFixTime) - state.iFixTime;
    return fix >= 0 && fix < 256;
}

void CPSSampleInfoSectionGPS::SampleToBase(const tagPSSample_t& sample, tagPSBDDivGPSSampleBaseInfo_t* base) const
{
    // Bytes that are not assigned below are then zero rather than leftover memory.
    std::memset(base, 0, sizeof(*base));
    base->u64Time = sample.u64Time;
    // A base alone covers a single instant, so its end time equals its start time.
    base->u64EndTime = sample.u64Time;
    std::memcpy(base->ucSupport, sample.ucSupport, sizeof(base->ucSupport));
    base->iAccuracy = sample.iAccuracy;
    base->iX = sample.ptPos.x;
    base->iY = sample.ptPos.y;
    base->sAltitude = static_cast<int16_t>(sample.iAltitude);
    base->sCourse = static_cast<int16_t>(sample.iCourse);
    base->u16Speed = static_cast<uint16_t>(sample.iSpeed);
    base->iFixTime = sample.iFixTime;
}

void CPSSampleInfoSectionGPS::MakeDelta(const tagPSBDDivGPSSampleBaseInfo_t& state, const tagPSSample_t& sample,
                                        tagPSBDDivGPSSample_t* delta) const
{
    std::memset(delta, 0, sizeof(*delta));
    delta->u16TimeStep = static_cast<uint16_t>(sample.u64Time - state.u64Time);
    delta->cAccuracy = static_cast<int8_t>(static_cast<int64_t>(sample.iAccuracy) - state.iAccuracy);
    delta->sX = static_cast<int16_t>(static_cast<int64_t>(sample.ptPos.x) - state.iX);
    delta->sY = static_cast<int16_t>(static_cast<int64_t>(sample.ptPos.y) - state.iY);
    delta->cAltitude = static_cast<int8_t>(static_cast<int64_t>(sample.iAltitude) - state.sAltitude);
    delta->cSpeed = static_cast<int8_t>(static_cast<int64_t>(sample.iSpeed) - state.u16Speed);
    delta->ucFixTime = static_cast<uint8_t>(static_cast<int64_t>(sample.iFixTime) - state.iFixTime);
    // The shorter arc, -179..180, halved toward zero.
    int32_t c = SampleAngleStep(sample.iCourse, state.sCourse);
    // Both values mean a half turn; keeping only the positive one gives a single encoding.
    if (c == -180) {
        c = 180;
    }
    // Halving gives -89 to 90, which fits the byte. An odd step loses one degree: from 0 to 5 the
    // delta is 2 and the state becomes 4. The loss does not add up as long as the next delta is
    // measured from that state.
    delta->cCourse = static_cast<int8_t>(c / 2);
}

} // namespace Obd2Core
