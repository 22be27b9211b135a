/*
 * Holds one vehicle's settings in memory and mirrors them to its file through the record tool. The
 * constructor starts from the defaults and replaces them if the file can be read. Set and Reset
 * change the memory copy at once, then ask for a save that is skipped when it comes too early. A
 * skipped change stays in memory until a later save, at the latest the forced one in the
 * destructor.
 */
#include "core/link/CVehicleSetting.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"

namespace Obd2Core {

namespace {

using VSHead = TBDSComHead<tagVehicleSetting_t, 1u, 1u, 0u>;
using VSTool = TBDSComDataTool<VSHead, CVehicleSetting::CBaseInfo, tagVehicleSetting_t, 1>;

// Goes through memcpy because reading a float through an integer pointer would break the aliasing
// rules; 8.0f gives 0x41000000.
uint32_t FloatBits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

float BitsFloat(uint32_t u)
{
    float f = 0;
    std::memcpy(&f, &u, 4);
    return f;
}

} // namespace

void CVehicleSetting::CBaseInfo::Clear() { std::memset(&m_setting, 0, sizeof(m_setting)); }

int CVehicleSetting::CBaseInfo::Write(const char* base, uint8_t* buf)
{
    (void)base;
    const int32_t flag = GetByteOrderFlag(0);
    SysBufWriteU32(flag, static_cast<uint32_t>(m_setting.nFuelGrade), buf);
    SysBufWriteU32(flag, FloatBits(m_setting.fDisplacement), buf + 4);
    SysBufWriteU32(flag, FloatBits(m_setting.fFuelPrice), buf + 8);
    return 12;
}

int CVehicleSetting::CBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    // Cleared before the length check, so a short buffer leaves zeros and not the previous record.
    Clear();
    if (buf == nullptr || len < 12) {
        return -1;
    }
    const int32_t flag = GetByteOrderFlag(0);
    m_setting.nFuelGrade = static_cast<int32_t>(SysBufReadU32(buf, flag));
    m_setting.fDisplacement = BitsFloat(SysBufReadU32(buf + 4, flag));
    m_setting.fFuelPrice = BitsFloat(SysBufReadU32(buf + 8, flag));
    return 12;
}

int CVehicleSetting::CBaseInfo::ToItem(const char* base, tagVehicleSetting_t& item) const
{
    (void)base;
    item = m_setting;
    return 0;
}

int CVehicleSetting::CBaseInfo::FromItem(const char* base, const tagVehicleSetting_t& item)
{
    (void)base;
    m_setting = item;
    return 0;
}

void CVehicleSetting::GetDefaults(tagVehicleSetting_t* out)
{
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, sizeof(*out));
    out->nFuelGrade = 93;
    out->fDisplacement = 1.4f;
    out->fFuelPrice = 8.0f;
}

CVehicleSetting::CVehicleSetting(const char* path) : m_szPath{}, m_nLastWriteTick(0), m_setting{}
{
    SysStrCpy(m_szPath, SYS_MAX_PATH, path != nullptr ? path : "");
    GetDefaults(&m_setting);
    if (m_szPath[0] != 0) {
        // A separate record, so that a failed read cannot touch the defaults already in m_setting.
        tagVehicleSetting_t stored;
        std::memset(&stored, 0, sizeof(stored));
        if (VSTool::Read("", m_szPath, stored, 1) == 0) {
            m_setting = stored;
        }
    }
}

CVehicleSetting::~CVehicleSetting() { Save(1); }

void CVehicleSetting::Set(const tagVehicleSetting_t* setting)
{
    // Compares bytes, not values: 0.0f and -0.0f count as different.
    if (setting == nullptr || std::memcmp(setting, &m_setting, sizeof(m_setting)) == 0) {
        return;
    }
    std::memcpy(&m_setting, setting, sizeof(m_setting));
    Save(0);
}

void CVehicleSetting::Get(tagVehicleSetting_t* out) const
{
    if (out != nullptr) {
        std::memcpy(out, &m_setting, sizeof(m_setting));
    }
}

void CVehicleSetting::Reset(tagVehicleSetting_t* out)
{
    GetDefaults(&m_setting);
    Get(out);
    Save(0);
}

void CVehicleSetting::Save(int force)
{
    // A non-forced save 30000 ms after the last one is skipped; at 30001 ms it goes ahead.
    if (force == 0 && SysTickDiff(SysGetTickCount(), m_nLastWriteTick) < kSaveSpanMs) {
        return;
    }
    if (m_szPath[0] != 0) {
        // A failed write is not reported; the next save tries again and the
        // backup of the last good write stays.
        VSTool::Write("", m_szPath, m_setting, 1);
    }
    // Taken also after a failed write or with an empty path, so the next non-forced try waits the
    // full span.
    m_nLastWriteTick = SysGetTickCount();
}

} // namespace Obd2Core
