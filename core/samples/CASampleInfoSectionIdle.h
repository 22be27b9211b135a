#pragma once
// Derived-sample section while the vehicle stands (kind 1): the drive time
// does not change; the idle time grows with the time steps, rounded to whole
// seconds. Drive fuel, the distance from the vehicle speed and the urgent
// counts keep the section's first values; the consumption while driving and
// the acceleration from the vehicle speed read back as 0.
#include "core/samples/ASampleSectionRecords.h"
#include "core/samples/ApplySample.h"
#include "core/samples/TVSMSampleInfoSection.h"

namespace Obd2Core {

class CASampleInfo;

class CASampleInfoSectionIdle
    : public TVSMSampleInfoSection<tagApplySample_t, tagABDDivSampleBaseInfo_t, tagABDDivIdleSample_t, 1> {
public:
    // The store whose fuel price the costs read back are computed with.
    explicit CASampleInfoSectionIdle(const CASampleInfo* info) : m_pInfo(info) {}

protected:
    void StateToSample(const tagABDDivSampleBaseInfo_t& state, tagApplySample_t* out) const override;
    void ApplyDelta(const tagABDDivIdleSample_t& delta, tagABDDivSampleBaseInfo_t& state) const override;
    void UndoDelta(const tagABDDivIdleSample_t& delta, tagABDDivSampleBaseInfo_t& state) const override;
    bool CanAppend(const tagABDDivSampleBaseInfo_t& state, const tagApplySample_t& sample) const override;
    void SampleToBase(const tagApplySample_t& sample, tagABDDivSampleBaseInfo_t* base) const override;
    void MakeDelta(const tagABDDivSampleBaseInfo_t& state, const tagApplySample_t& sample,
                   tagABDDivIdleSample_t* delta) const override;
    bool UndoIsExact() const override { return false; }

private:
    const CASampleInfo* m_pInfo;
};

} // namespace Obd2Core
