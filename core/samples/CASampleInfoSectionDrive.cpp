/*
 * Packs the samples of a moving vehicle into a full base record followed by small deltas, and
 * unpacks them again. SampleToBase starts a section; for a later sample CanAppend must have agreed
 * before MakeDelta is used, since MakeDelta narrows its differences without checking them.
 * ApplyDelta and UndoDelta move a running state one sample forward or back, and StateToSample
 * turns such a state into a full sample. Differences are measured against the state, so rounding
 * errors do not pile up as long as that state is advanced with the same deltas.
 */
#include "core/samples/CASampleInfoSectionDrive.h"

#include <cstring>

#include "core/samples/CASampleInfo.h"
#include "core/samples/SampleSectionMath.h"

namespace Obd2Core {

void CASampleInfoSectionDrive::StateToSample(const tagABDDivDriveSampleBaseInfo_t& state,
                                             tagApplySample_t* out) const
{
    // Clearing first matters for fIdleFuelRate: the drive record has no such field, so it reads as
    // 0 in a drive sample.
    std::memset(out, 0, sizeof(*out));
    out->u64Time = state.u64Time;
    std::memcpy(out->ucSupport, state.ucSupport, sizeof(out->ucSupport));
    out->iDriveTime = state.iDriveTime;
    out->iIdleTime = state.iIdleTime;
    out->iHeartTime = state.iHeartTime;
    out->fDriveFuelRate = state.fDriveFuelRate;
    out->fAvgFuelRate = state.fAvgFuelRate;
    out->fIdleFuel = state.fIdleFuel;
    out->fDriveFuel = state.fDriveFuel;
    out->fVSAccSpeed = state.fVSAccSpeed;
    out->iVSDistance = state.iVSDistance;
    out->fPSAccSpeed = state.fPSAccSpeed;
    out->iPSDistance = state.iPSDistance;
    out->iUrgentAccCount = state.iUrgentAccCount;
    out->iUrgentDecCount = state.iUrgentDecCount;
    // Must come last, because the totals and costs are computed from the times and fuel amounts
    // copied above.
    m_pInfo->FillTotals(out);
}

void CASampleInfoSectionDrive::ApplyDelta(const tagABDDivDriveSample_t& delta,
                                          tagABDDivDriveSampleBaseInfo_t& state) const
{
    StepTime(delta, state, 1);
    // The drive time is rebuilt from the time step, rounded to whole seconds: 1499 ms adds 1 s and
    // 1500 ms adds 2 s. Idle time, heart time and idle fuel have no delta and keep the base
    // record's values throughout the section.
    state.iDriveTime = SampleWrapAdd32(state.iDriveTime, (delta.u16TimeStep + 500) / 1000);
    state.fDriveFuel += delta.ucDriveFuel / 100.0f;
    state.fDriveFuelRate += delta.sDriveFuelRate / 100.0f;
    state.fAvgFuelRate += delta.sAvgFuelRate / 100.0f;
    state.fVSAccSpeed += delta.sVSAccSpeed / 100.0f;
    state.iVSDistance = SampleWrapAdd32(state.iVSDistance, delta.u16VSDistance);
    state.fPSAccSpeed += delta.sPSAccSpeed / 100.0f;
    state.iPSDistance = SampleWrapAdd32(state.iPSDistance, delta.u16PSDistance);
    state.iUrgentAccCount = SampleWrapAdd32(state.iUrgentAccCount, delta.ucUrgentAcc);
    state.iUrgentDecCount = SampleWrapAdd32(state.iUrgentDecCount, delta.ucUrgentDec);
}

void CASampleInfoSectionDrive::UndoDelta(const tagABDDivDriveSample_t& delta,
                                         tagABDDivDriveSampleBaseInfo_t& state) const
{
    // Each line mirrors one in ApplyDelta. A field added there but not here would leave the state
    // wrong after stepping back. The float figures may differ in their last bits after a step
    // forward and back.
    StepTime(delta, state, -1);
    state.iDriveTime = SampleWrapSub32(state.iDriveTime, (delta.u16TimeStep + 500) / 1000);
    state.fDriveFuel -= delta.ucDriveFuel / 100.0f;
    state.fDriveFuelRate -= delta.sDriveFuelRate / 100.0f;
    state.fAvgFuelRate -= delta.sAvgFuelRate / 100.0f;
    state.fVSAccSpeed -= delta.sVSAccSpeed / 100.0f;
    state.iVSDistance = SampleWrapSub32(state.iVSDistance, delta.u16VSDistance);
    state.fPSAccSpeed -= delta.sPSAccSpeed / 100.0f;
    state.iPSDistance = SampleWrapSub32(state.iPSDistance, delta.u16PSDistance);
    state.iUrgentAccCount = SampleWrapSub32(state.iUrgentAccCount, delta.ucUrgentAcc);
    state.iUrgentDecCount = SampleWrapSub32(state.iUrgentDecCount, delta.ucUrgentDec);
}

bool CASampleInfoSectionDrive::CanAppend(const tagABDDivDriveSampleBaseInfo_t& state,
                                         const tagApplySample_t& sample) const
{
    // The support bitmap and the idle time are held only in the base record, so a change in either
    // one needs a new section.
    if (!SampleSameSupport(state.ucSupport, sample.ucSupport) || sample.iIdleTime != state.iIdleTime) {
        return false;
    }
    // Changes held unsigned must not shrink: a sample earlier than the last
    // one, or a figure that went down, starts a new section.
    if (sample.u64Time < state.u64Time || sample.u64Time - state.u64Time >= 65536) {
        // A gap of 65535 ms is the longest the 16-bit step can hold; 65536 would be stored as 0.
        // Two samples with the same time are accepted, with a step of 0.
        return false;
    }
    // The limits follow the widths of the delta fields: drive fuel must fit an unsigned byte of
    // hundredths, so at most 2.55 l per step, while rates and accelerations may also fall. The
    // differences are formed exactly as in MakeDelta, in double or 64 bits, so that what is tested
    // here is what gets stored and two distant 32-bit values cannot overflow. Keep both places
    // alike.
    return SampleFitsHundredthsU8(static_cast<double>(sample.fDriveFuel) - state.fDriveFuel) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fDriveFuelRate) - state.fDriveFuelRate) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fAvgFuelRate) - state.fAvgFuelRate) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fVSAccSpeed) - state.fVSAccSpeed) &&
           SampleFitsHundredthsI16(static_cast<double>(sample.fPSAccSpeed) - state.fPSAccSpeed) &&
           SampleFitsGrowth(static_cast<int64_t>(sample.iVSDistance) - state.iVSDistance, 65535) &&
           SampleFitsGrowth(static_cast<int64_t>(sample.iPSDistance) - state.iPSDistance, 65535) &&
           SampleFitsGrowth(static_cast<int64_t>(sample.iUrgentAccCount) - state.iUrgentAccCount, 255) &&
           SampleFitsGrowth(static_cast<int64_t>(sample.iUrgentDecCount) - state.iUrgentDecCount, 255);
}

void CASampleInfoSectionDrive::SampleToBase(const tagApplySample_t& sample,
                                            tagABDDivDriveSampleBaseInfo_t* base) const
{
    // Also zeroes the reserved bytes, which no line below sets, so that stored records hold no
    // stray memory.
    std::memset(base, 0, sizeof(*base));
    base->u64Time = sample.u64Time;
    // A new section holds one sample, so its first and last times are the same.
    base->u64EndTime = sample.u64Time;
    std::memcpy(base->ucSupport, sample.ucSupport, sizeof(base->ucSupport));
    base->iDriveTime = sample.iDriveTime;
    base->iIdleTime = sample.iIdleTime;
    base->iHeartTime = sample.iHeartTime;
    base->fDriveFuelRate = sample.fDriveFuelRate;
    base->fAvgFuelRate = sample.fAvgFuelRate;
    base->fIdleFuel = sample.fIdleFuel;
    base->fDriveFuel = sample.fDriveFuel;
    base->fPSAccSpeed = sample.fPSAccSpeed;
    base->iPSDistance = sample.iPSDistance;
    base->iVSDistance = sample.iVSDistance;
    base->iUrgentAccCount = sample.iUrgentAccCount;
    base->iUrgentDecCount = sample.iUrgentDecCount;
    base->fVSAccSpeed = sample.fVSAccSpeed;
}

void CASampleInfoSectionDrive::MakeDelta(const tagABDDivDriveSampleBaseInfo_t& state, const tagApplySample_t& sample,
                                         tagABDDivDriveSample_t* delta) const
{
    std::memset(delta, 0, sizeof(*delta));
    delta->u16TimeStep = static_cast<uint16_t>(sample.u64Time - state.u64Time);
    // Going from 1.25 l to 1.5 l is stored as 25, which ApplyDelta turns back into 0.25 l.
    delta->ucDriveFuel =
        static_cast<uint8_t>(SampleHundredths(static_cast<double>(sample.fDriveFuel) - state.fDriveFuel));
    // Signed, since a rate can drop: from 8.5 to 7.0 gives -150.
    delta->sDriveFuelRate =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fDriveFuelRate) - state.fDriveFuelRate));
    delta->sAvgFuelRate =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fAvgFuelRate) - state.fAvgFuelRate));
    delta->sVSAccSpeed =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fVSAccSpeed) - state.fVSAccSpeed));
    // Distances are whole metres and the two event counts below are whole numbers, so these
    // differences are kept exactly, unlike the figures in hundredths.
    delta->u16VSDistance = static_cast<uint16_t>(static_cast<int64_t>(sample.iVSDistance) - state.iVSDistance);
    delta->sPSAccSpeed =
        static_cast<int16_t>(SampleHundredths(static_cast<double>(sample.fPSAccSpeed) - state.fPSAccSpeed));
    delta->u16PSDistance = static_cast<uint16_t>(static_cast<int64_t>(sample.iPSDistance) - state.iPSDistance);
    delta->ucUrgentAcc = static_cast<uint8_t>(static_cast<int64_t>(sample.iUrgentAccCount) - state.iUrgentAccCount);
    delta->ucUrgentDec = static_cast<uint8_t>(static_cast<int64_t>(sample.iUrgentDecCount) - state.iUrgentDecCount);
}

} // namespace Obd2Core
