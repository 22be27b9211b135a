/*
 * Starts the record of a new tour and copies the vehicle's fuel setting into it, a step that can
 * be repeated while the tour lives.
 */
#include "core/samples/CTourSampleInfo.h"

#include <cstring>

#include "core/link/CVehicleToolBox.h"

namespace Obd2Core {

CTourSampleInfo::CTourSampleInfo(CVehicleToolBox* box)
    : m_pBox(box), m_es(box), m_ps(box), m_vs(box), m_apply(box), m_nRecording(1)
{
    // Has to come first: the id, setting and times are written over these zeros.
    std::memset(&m_rec, 0, sizeof(m_rec));
    SysUuidGenerate(&m_rec.uuid);
    RefreshSetting();
    m_rec.nBeginTime = m_rec.nEndTime = static_cast<int32_t>(SysGetTime());
}

void CTourSampleInfo::RefreshSetting()
{
    if (m_pBox == nullptr) {
        return;
    }
    m_rec.nFuelKind = m_pBox->m_setting.nFuelGrade;
    m_rec.fDisplacement = m_pBox->m_setting.fDisplacement;
    m_rec.fFuelPrice = m_pBox->m_setting.fFuelPrice;
}

} // namespace Obd2Core
