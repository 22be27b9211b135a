#pragma once
// The position store: network-fix sections (kind 1) and satellite-fix
// sections (kind 2). A sample whose fix kind is neither (0, no fix) has no
// section and is not stored. The support bit of a position type is the type
// itself; every type has one sub-item.
#include "core/samples/PSSample.h"
#include "core/samples/TVSMSampleInfo.h"

namespace Obd2Core {

class CPSSampleInfo : public TVSMSampleInfo<tagPSSample_t> {
public:
    explicit CPSSampleInfo(CVehicleToolBox* box) : TVSMSampleInfo<tagPSSample_t>(box) {}

    SectionBase* CreateSection(int kind) override;
    SectionBase* CreateSectionFor(const tagPSSample_t& sample) override;
    int ItemToBit(int kind, int sub) const override;
    void MergeSupport(uint8_t* bitmap, const tagPSSample_t& sample) const override;
    int SubCount(int kind) const override;
};

} // namespace Obd2Core
