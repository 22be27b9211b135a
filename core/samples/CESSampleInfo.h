#pragma once
// The phone-sensor store: one section kind (CESSampleInfoSection, kind 0),
// whatever kind number it is asked for. The support bit of a sensor type is
// the type itself; every type has one sub-item.
#include "core/samples/ESSample.h"
#include "core/samples/TVSMSampleInfo.h"

namespace Obd2Core {

class CESSampleInfo : public TVSMSampleInfo<tagESSample_t> {
public:
    explicit CESSampleInfo(CVehicleToolBox* box) : TVSMSampleInfo<tagESSample_t>(box) {}

    SectionBase* CreateSection(int kind) override;
    SectionBase* CreateSectionFor(const tagESSample_t& sample) override;
    int ItemToBit(int kind, int sub) const override;
    void MergeSupport(uint8_t* bitmap, const tagESSample_t& sample) const override;
    int SubCount(int kind) const override;
};

} // namespace Obd2Core
