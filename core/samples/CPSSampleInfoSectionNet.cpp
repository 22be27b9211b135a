/*
 * Packs network fixes as one full base record plus differences in time, position and accuracy.
 * CanAppend guards the ranges that MakeDelta then narrows without a check, while ApplyDelta and
 * UndoDelta step a running state forward and back. Position and time come back exactly, but
 * accuracy is rounded, so the running state can differ from the sample it came from.
 */
#include "core/samples/CPSSampleInfoSectionNet.h"

#include <cstring>

#include "core/samples/SampleSectionMath.h"

namespace Obd2Core {

void CPSSampleInfoSectionNet::StateToSample(const tagPSBDDivNetSampleBaseInfo_t& state, tagPSSample_t* out) const
{
    out->u64Time = state.u64Time;
    std::memcpy(out->ucSupport, state.ucSupport, sizeof(out->ucSupport));
    out->iFixKind = 1;
    out->iAccuracy = state.iAccuracy;
    out->ptPos.x = state.iX;
    out->ptPos.y = state.iY;
}

void CPSSampleInfoSectionNet::ApplyDelta(const tagPSBDDivNetSample_t& delta,
                                         tagPSBDDivNetSampleBaseInfo_t& state) const
{
    StepTime(delta, state, 1);
    // The delta counts thousands: 3 adds 3000. UndoDelta has to use the same factor to get back.
    state.iAccuracy = SampleWrapAdd32(state.iAccuracy, delta.cAccuracy * 1000);
    state.iX = SampleWrapAdd32(state.iX, delta.sX);
    state.iY = SampleWrapAdd32(state.iY, delta.sY);
}

void CPSSampleInfoSectionNet::UndoDelta(const tagPSBDDivNetSample_t& delta,
                                        tagPSBDDivNetSampleBaseInfo_t& state) const
{
    StepTime(delta, state, -1);
    state.iAccuracy = SampleWrapSub32(state.iAccuracy, delta.cAccuracy * 1000);
    state.iX = SampleWrapSub32(state.iX, delta.sX);
    state.iY = SampleWrapSub32(state.iY, delta.sY);
}

bool CPSSampleInfoSectionNet::CanAppend(const tagPSBDDivNetSampleBaseInfo_t& state,
                                        const tagPSSample_t& sample) const
{
    if (sample.iFixKind != 1 || !SampleSameSupport(state.ucSupport, sample.ucSupport)) {
        return false;
    }
    // The step is stored in 16 unsigned bits, so an earlier sample or a gap above 65534 is
    // refused.
    if (sample.u64Time < state.u64Time || sample.u64Time - state.u64Time > 65534) {
        return false;
    }
    // Widened before subtracting, since two distant 32-bit coordinates can differ by more than 32
    // bits hold.
    const int64_t dx = static_cast<int64_t>(sample.ptPos.x) - state.iX;
    const int64_t dy = static_cast<int64_t>(sample.ptPos.y) - state.iY;
    if (dx > 31999 || dx < -31999 || dy > 31999 || dy < -31999) {
        return false;
    }
    // Measured from the rounded state. From 1000, a sample of 1600 gives a delta of 1 and a state
    // of 2000; a second sample of 1600 is then 400 below the state and is refused.
    const int64_t rise = static_cast<int64_t>(sample.iAccuracy) - state.iAccuracy;
    // The largest accepted rise, 119999, rounds to 120 in MakeDelta and still fits the signed
    // byte.
    return rise >= 0 && rise / 1000 < 120;
}

void CPSSampleInfoSectionNet::SampleToBase(const tagPSSample_t& sample, tagPSBDDivNetSampleBaseInfo_t* base) const
{
    std::memset(base, 0, sizeof(*base));
    base->u64Time = sample.u64Time;
    base->u64EndTime = sample.u64Time;
    std::memcpy(base->ucSupport, sample.ucSupport, sizeof(base->ucSupport));
    base->iAccuracy = sample.iAccuracy;
    base->iX = sample.ptPos.x;
    base->iY = sample.ptPos.y;
}

void CPSSampleInfoSectionNet::MakeDelta(const tagPSBDDivNetSampleBaseInfo_t& state, const tagPSSample_t& sample,
                                        tagPSBDDivNetSample_t* delta) const
{
    std::memset(delta, 0, sizeof(*delta));
    delta->u16TimeStep = static_cast<uint16_t>(sample.u64Time - state.u64Time);
    const int64_t rise = static_cast<int64_t>(sample.iAccuracy) - state.iAccuracy;
    // Adding 500 rounds to the nearest only for a rise of zero or more, which CanAppend ensures:
    // 499 becomes 0 and 500 becomes 1.
    delta->cAccuracy = static_cast<int8_t>((rise + 500) / 1000);
    delta->sX = static_cast<int16_t>(static_cast<int64_t>(sample.ptPos.x) - state.iX);
    delta->sY = static_cast<int16_t>(static_cast<int64_t>(sample.ptPos.y) - state.iY);
}

} // namespace Obd2Core
