#pragma once
// Derived-sample section while the vehicle moves (kind 2): the idle time does
// not change; the drive time grows with the time steps, rounded to whole
// seconds. Idle time, warm-up time and idle fuel keep the section's first
// values; the consumption while standing reads back as 0.
#include "core/samples/ASampleSectionRecords.h"
#include "core/samples/ApplySample.h"
#include "core/samples/TVSMSampleInfoSection.h"

namespace Obd2Core {

class CASampleInfo;

class CASampleInfoSectionDrive
    : public TVSMSampleInfoSection<tagApplySample_t, tagABDDivDriveSampleBaseInfo_t, tagABDDivDriveSample_t, 2> {
public:
    // The store whose fuel price the costs read back are computed with.
    explicit CASampleInfoSectionDrive(const CASampleInfo* info) : m_pInfo(info) {}

protected:
    void StateToSample(const tagABDDivDriveSampleBaseInfo_t& state, tagApplySample_t* out) const override;
    void ApplyDelta(const tagABDDivDriveSample_t& delta, tagABDDivDriveSampleBaseInfo_t& state) const override;
    void UndoDelta(const tagABDDivDriveSample_t& delta, tagABDDivDriveSampleBaseInfo_t& state) const override;
    bool CanAppend(const tagABDDivDriveSampleBaseInfo_t& state, const tagApplySample_t& sample) const override;
    void SampleToBase(const tagApplySample_t& sample, tagABDDivDriveSampleBaseInfo_t* base) const override;
    void MakeDelta(const tagABDDivDriveSampleBaseInfo_t& state, const tagApplySample_t& sample,
                   tagABDDivDriveSample_t* delta) const override;
    bool UndoIsExact() const override { return false; }

private:
    const CASampleInfo* m_pInfo;
};

} // namespace Obd2Core
