#pragma once
// The derived-sample store: idle sections (kind 1, the drive time stands
// still) and drive sections (kind 2, the idle time stands still). Totals and
// costs are not stored; they are computed when a sample is read back, with the
// fuel price of the store's setting: its own copy once it was loaded from a
// stored form, else the vehicle's current setting from the tool box (the
// defaults without a tool box). Clear keeps the own copy: a loaded tour keeps
// the setting it was recorded with.
#include "core/link/VSDAContentRequest.h"
#include "core/samples/ApplySample.h"
#include "core/samples/TVSMSampleInfo.h"

namespace Obd2Core {

class CASampleInfo : public TVSMSampleInfo<tagApplySample_t> {
public:
    explicit CASampleInfo(CVehicleToolBox* box);

    SectionBase* CreateSection(int kind) override;
    // An idle section when the sample's drive time equals the last sample's
    // (0 while the store has no section), else a drive section.
    SectionBase* CreateSectionFor(const tagApplySample_t& sample) override;
    int ItemToBit(int kind, int sub) const override;
    void MergeSupport(uint8_t* bitmap, const tagApplySample_t& sample) const override;
    int SubCount(int kind) const override;

    // The setting in force: the own copy when valid, else the vehicle's.
    void GetSetting(tagVehicleSetting_t* out) const;
    float GetFuelPrice() const;
    // Fills the figures that are computed at reading: total time, total fuel
    // and the three costs at the price in force.
    void FillTotals(tagApplySample_t* sample) const;
    // Stores the own copy and marks it valid (the stored-form readers).
    void SetOwnSetting(const tagVehicleSetting_t& setting);
    bool HasOwnSetting() const { return m_nOwnSettingValid != 0; }

private:
    tagVehicleSetting_t m_ownSetting;
    uint32_t m_nOwnSettingValid = 0;
};

} // namespace Obd2Core
