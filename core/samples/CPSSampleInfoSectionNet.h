#pragma once
// Position section of network fixes (kind 1): time, accuracy and position;
// the accuracy moves in steps of 1000 m (rounded to the nearest) and may only
// grow within a section. Altitude, course, speed and fix time are not kept:
// a sample read back leaves them as the reader passed them.
#include "core/samples/PSSample.h"
#include "core/samples/PSSampleSectionRecords.h"
#include "core/samples/TVSMSampleInfoSection.h"

namespace Obd2Core {

class CPSSampleInfoSectionNet
    : public TVSMSampleInfoSection<tagPSSample_t, tagPSBDDivNetSampleBaseInfo_t, tagPSBDDivNetSample_t, 1> {
protected:
    void StateToSample(const tagPSBDDivNetSampleBaseInfo_t& state, tagPSSample_t* out) const override;
    void ApplyDelta(const tagPSBDDivNetSample_t& delta, tagPSBDDivNetSampleBaseInfo_t& state) const override;
    void UndoDelta(const tagPSBDDivNetSample_t& delta, tagPSBDDivNetSampleBaseInfo_t& state) const override;
    bool CanAppend(const tagPSBDDivNetSampleBaseInfo_t& state, const tagPSSample_t& sample) const override;
    void SampleToBase(const tagPSSample_t& sample, tagPSBDDivNetSampleBaseInfo_t* base) const override;
    void MakeDelta(const tagPSBDDivNetSampleBaseInfo_t& state, const tagPSSample_t& sample,
                   tagPSBDDivNetSample_t* delta) const override;
};

} // namespace Obd2Core
