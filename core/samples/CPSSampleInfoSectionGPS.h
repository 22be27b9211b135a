#pragma once
// Position section of satellite fixes (kind 2): time, accuracy, position,
// altitude, course, speed and fix time. The course moves in steps of 2 degrees
// along the shorter arc; a course read back is right modulo 360 and may lie
// outside 0..360 by a multiple of 360.
#include "core/samples/PSSample.h"
#include "core/samples/PSSampleSectionRecords.h"
#include "core/samples/TVSMSampleInfoSection.h"

namespace Obd2Core {

class CPSSampleInfoSectionGPS
    : public TVSMSampleInfoSection<tagPSSample_t, tagPSBDDivGPSSampleBaseInfo_t, tagPSBDDivGPSSample_t, 2> {
public:
    // The course read back drifts by 360 with every full turn; a section ends
    // before the drift could leave the 16-bit range.
    static constexpr int kMaxCourseDrift = 30000;

protected:
    void StateToSample(const tagPSBDDivGPSSampleBaseInfo_t& state, tagPSSample_t* out) const override;
    void ApplyDelta(const tagPSBDDivGPSSample_t& delta, tagPSBDDivGPSSampleBaseInfo_t& state) const override;
    void UndoDelta(const tagPSBDDivGPSSample_t& delta, tagPSBDDivGPSSampleBaseInfo_t& state) const override;
    bool CanAppend(const tagPSBDDivGPSSampleBaseInfo_t& state, const tagPSSample_t& sample) const override;
    void SampleToBase(const tagPSSample_t& sample, tagPSBDDivGPSSampleBaseInfo_t* base) const override;
    void MakeDelta(const tagPSBDDivGPSSampleBaseInfo_t& state, const tagPSSample_t& sample,
                   tagPSBDDivGPSSample_t* delta) const override;
};

} // namespace Obd2Core
