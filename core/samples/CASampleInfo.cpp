/*
 * Decides which kind of section takes a derived sample and computes the figures that sections do
 * not store. A drive section calls back into FillTotals for each sample it rebuilds, and the price
 * comes through GetSetting at that moment, so a change of the setting in force also changes the
 * costs of samples already stored.
 */
#include "core/samples/CASampleInfo.h"

#include <cstring>
#include <new>

#include "core/foundation/CommonTools.h"
#include "core/link/CVehicleSetting.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CASampleInfoSectionDrive.h"
#include "core/samples/CASampleInfoSectionIdle.h"
#include "core/samples/SampleSectionMath.h"

namespace Obd2Core {

CASampleInfo::CASampleInfo(CVehicleToolBox* box) : TVSMSampleInfo<tagApplySample_t>(box)
{
    std::memset(&m_ownSetting, 0, sizeof(m_ownSetting));
}

CASampleInfo::SectionBase* CASampleInfo::CreateSection(int kind)
{
    if (kind == 1) {
        // A failed allocation gives null, just like an unknown kind, so callers must check the
        // result.
        return new (std::nothrow) CASampleInfoSectionIdle(this);
    }
    if (kind == 2) {
        return new (std::nothrow) CASampleInfoSectionDrive(this);
    }
    return nullptr;
}

CASampleInfo::SectionBase* CASampleInfo::CreateSectionFor(const tagApplySample_t& sample)
{
    // With a last drive time of 120 s, a sample at 120 opens an idle section and one at 121 a
    // drive section.
    const int32_t lastDrive = IsEmpty() ? 0 : GetLastSample().iDriveTime;
    return CreateSection(sample.iDriveTime == lastDrive ? 1 : 2);
}

int CASampleInfo::ItemToBit(int kind, int sub) const
{
    (void)sub;
    return kind;
}

void CASampleInfo::MergeSupport(uint8_t* bitmap, const tagApplySample_t& sample) const
{
    MergePidSupportBits(sample.ucSupport, bitmap, sizeof(sample.ucSupport));
}

int CASampleInfo::SubCount(int kind) const
{
    (void)kind;
    return 1;
}

void CASampleInfo::GetSetting(tagVehicleSetting_t* out) const
{
    if (out == nullptr) {
        return;
    }
    if (m_nOwnSettingValid != 0) {
        *out = m_ownSetting;
    } else if (GetToolBox() != nullptr) {
        *out = GetToolBox()->m_setting;
    } else {
        CVehicleSetting::GetDefaults(out);
    }
}

float CASampleInfo::GetFuelPrice() const
{
    tagVehicleSetting_t setting;
    GetSetting(&setting);
    return setting.fFuelPrice;
}

void CASampleInfo::FillTotals(tagApplySample_t* sample) const
{
    const float price = GetFuelPrice();
    // The parts must be filled in before this call. At a price of 1.5, 2 l idle and 10 l drive
    // fuel give costs of 3 and 15, together 18.
    sample->iTotalTime = SampleWrapAdd32(sample->iDriveTime, sample->iIdleTime);
    sample->fTotalFuel = sample->fIdleFuel + sample->fDriveFuel;
    sample->fIdleCost = price * sample->fIdleFuel;
    sample->fDriveCost = price * sample->fDriveFuel;
    sample->fTotalCost = sample->fIdleCost + sample->fDriveCost;
}

void CASampleInfo::SetOwnSetting(const tagVehicleSetting_t& setting)
{
    m_ownSetting = setting;
    m_nOwnSettingValid = 1;
}

} // namespace Obd2Core
