/*
 * Keeps the keep days in an atomic number and carries it to and from its record file through the
 * record tool. The constructor loads it, the two setters store a new number and ask for a
 * throttled save, and the destructor forces a last one. The base info serves as both file body and
 * item, so its conversions are plain copies.
 */
#include "core/foundation/CGlobalSetting.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"

namespace Obd2Core {

namespace {

using GSHead = TBDSComHead<CGlobalSetting::CGSBDSBaseInfo, 1u, 1u, 0u>;
using GSTool = TBDSComDataTool<GSHead, CGlobalSetting::CGSBDSBaseInfo, CGlobalSetting::CGSBDSBaseInfo, 1>;

} // namespace

int CGlobalSetting::CGSBDSBaseInfo::Write(const char* base, uint8_t* buf)
{
    (void)base;
    SysBufWriteU32(GetByteOrderFlag(0), m_nKeepDays, buf);
    return 4;
}

int CGlobalSetting::CGSBDSBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    // Cleared before the length check, so a refused buffer leaves 0 and not an earlier number.
    Clear();
    if (buf == nullptr || len < 4) {
        return -1;
    }
    m_nKeepDays = SysBufReadU32(buf, GetByteOrderFlag(0));
    return 4;
}

int CGlobalSetting::CGSBDSBaseInfo::ToItem(const char* base, CGSBDSBaseInfo& item) const
{
    (void)base;
    item.m_nKeepDays = m_nKeepDays;
    return 0;
}

int CGlobalSetting::CGSBDSBaseInfo::FromItem(const char* base, const CGSBDSBaseInfo& item)
{
    (void)base;
    m_nKeepDays = item.m_nKeepDays;
    return 0;
}

CGlobalSetting::CGlobalSetting(const char* path) : m_szPath{}, m_nLastSaveTick(0), m_nKeepDays(0)
{
    SysStrCpy(m_szPath, SYS_MAX_PATH, path);
    CGSBDSBaseInfo item;
    // Stays in force unless the file gives a usable number: a stored 30 gives 30, a stored 0 gives
    // 240.
    int keep = kDefaultKeepDays;
    if (GSTool::Read("", m_szPath, item, 1) == 0) {
        int stored = static_cast<int>(item.m_nKeepDays);
        // A stored value below one day would prune everything: treat it as
        // damage, like an unreadable file.
        if (stored >= 1) {
            keep = stored;
        }
    }
    m_nKeepDays.store(keep, std::memory_order_relaxed);
}

CGlobalSetting::~CGlobalSetting() { Save(1); }

int CGlobalSetting::SetKeepDays(int days)
{
    if (days < 1) {
        return -4;
    }
    // Stored before the save, because Save writes what GetKeepDays answers. A throttled save is
    // not queued: the number then waits for a later save or the destructor.
    m_nKeepDays.store(days, std::memory_order_relaxed);
    Save(0);
    return 0;
}

int CGlobalSetting::ResetKeepDays()
{
    m_nKeepDays.store(kDefaultKeepDays, std::memory_order_relaxed);
    Save(0);
    return kDefaultKeepDays;
}

void CGlobalSetting::Save(int force)
{
    if (force == 0 && SysTickDiff(SysGetTickCount(), m_nLastSaveTick) < kSaveSpanMs) {
        return;
    }
    if (m_szPath[0] != 0) {
        CGSBDSBaseInfo item;
        item.m_nKeepDays = static_cast<uint32_t>(GetKeepDays());
        // A failed write is not reported; the backup of the last good save
        // stays in place because the tool commits only a complete write.
        GSTool::Write("", m_szPath, item, 1);
    }
    m_nLastSaveTick = SysGetTickCount();
}

} // namespace Obd2Core
