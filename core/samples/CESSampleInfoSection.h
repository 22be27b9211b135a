#pragma once
// The one section kind of the phone-sensor store (kind number 0): a run of
// samples with the same support bitmap and time steps below 65,536 ms. Angles
// change in steps of 2 degrees along the shorter arc; an angle read back is
// right modulo 360 and may lie outside its range by a multiple of 360.
#include "core/samples/ESSample.h"
#include "core/samples/ESSampleSectionRecords.h"
#include "core/samples/TVSMSampleInfoSection.h"

namespace Obd2Core {

class CESSampleInfoSection
    : public TVSMSampleInfoSection<tagESSample_t, tagESBDDivSampleBaseInfo_t, tagESBDDivSample_t, 0> {
public:
    // An angle read back drifts by 360 with every full turn; a section ends
    // before the drift could leave the 16-bit range.
    static constexpr int kMaxAngleDrift = 30000;

protected:
    void StateToSample(const tagESBDDivSampleBaseInfo_t& state, tagESSample_t* out) const override;
    void ApplyDelta(const tagESBDDivSample_t& delta, tagESBDDivSampleBaseInfo_t& state) const override;
    void UndoDelta(const tagESBDDivSample_t& delta, tagESBDDivSampleBaseInfo_t& state) const override;
    bool CanAppend(const tagESBDDivSampleBaseInfo_t& state, const tagESSample_t& sample) const override;
    void SampleToBase(const tagESSample_t& sample, tagESBDDivSampleBaseInfo_t* base) const override;
    void MakeDelta(const tagESBDDivSampleBaseInfo_t& state, const tagESSample_t& sample,
                   tagESBDDivSample_t* delta) const override;
};

} // namespace Obd2Core
