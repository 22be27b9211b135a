/*
 * Holds a vehicle's counters in memory and carries them to and from their file as one block of
 * five 32-bit integers. The constructor loads the record, the counter setters go through Set,
 * which marks a change and asks for a lazy save, while Sync and the destructor force the write.
 * CDynaInfoBD turns the record into bytes and back for the file tool.
 */
#include "core/dashboard/CVehicleDynaInfo.h"

#include <cstring>

#include "core/dashboard/VIPath.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/link/CVehicleToolBox.h"

namespace Obd2Core {

namespace {
using DynaHead = TBDSComHead<CVehicleDynaInfo::tagDynaInfo_t, 1u, 1u, 0u>;
using DynaTool = TBDSComDataTool<DynaHead, CVehicleDynaInfo::CDynaInfoBD, CVehicleDynaInfo::tagDynaInfo_t, 1>;
} // namespace

// The offsets are the file format: Read takes the fields in this same order and with the same byte
// order flag, so the two must change together.
int CVehicleDynaInfo::CDynaInfoBD::Write(const char* base, uint8_t* buf)
{
    (void)base;
    const int32_t flag = GetByteOrderFlag(0);
    SysBufWriteI32(flag, m_rec.nSyncVer, buf);
    SysBufWriteI32(flag, m_rec.nTotalDist, buf + 4);
    SysBufWriteI32(flag, m_rec.nDriveDist, buf + 8);
    SysBufWriteI32(flag, m_rec.nDriveTime, buf + 12);
    SysBufWriteI32(flag, m_rec.nChanged, buf + 16);
    return 20;
}

// A field is read as long as it fits whole: a 10-byte block gives nSyncVer and nTotalDist, and 8
// is returned as the bytes used.
int CVehicleDynaInfo::CDynaInfoBD::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    Clear();
    if (len < 0 || (buf == nullptr && len > 0)) {
        return -1;
    }
    const int32_t flag = GetByteOrderFlag(0);
    int32_t* fields[5] = {&m_rec.nSyncVer, &m_rec.nTotalDist, &m_rec.nDriveDist, &m_rec.nDriveTime, &m_rec.nChanged};
    int used = 0;
    for (int i = 0; i < 5 && used + 4 <= len; ++i, used += 4) {
        *fields[i] = SysBufReadI32(buf + used, flag);
    }
    // Counters only grow from 0 and the flag is 0 or 1: anything else is
    // damage the check value did not see, refused so that the backup is read.
    if (m_rec.nTotalDist < 0 || m_rec.nDriveDist < 0 || m_rec.nDriveTime < 0 ||
        (m_rec.nChanged != 0 && m_rec.nChanged != 1)) {
        Clear();
        return -1;
    }
    return used;
}

int CVehicleDynaInfo::CDynaInfoBD::ToItem(const char* base, tagDynaInfo_t& item) const
{
    (void)base;
    item = m_rec;
    return 0;
}

int CVehicleDynaInfo::CDynaInfoBD::FromItem(const char* base, const tagDynaInfo_t& item)
{
    (void)base;
    m_rec = item;
    return 0;
}

CVehicleDynaInfo::CVehicleDynaInfo(CVehicleToolBox* toolBox)
    : m_rec{}, m_pToolBox(toolBox), m_nLastSaveTick(0), m_nDirty(0)
{
    Load();
}

CVehicleDynaInfo::~CVehicleDynaInfo() { Save(1); }

void CVehicleDynaInfo::GetFilePath(char* out512) const
{
    out512[0] = 0;
    if (m_pToolBox != nullptr) {
        VIPathJoin(out512, {m_pToolBox->GetVehicleDir(), "vi/dyna_info.db"});
    }
}

int CVehicleDynaInfo::Load()
{
    char path[SYS_MAX_PATH];
    GetFilePath(path);
    if (path[0] == 0) {
        return -4;
    }
    tagDynaInfo_t rec{};
    // Reads into a local record, so a failed read leaves the zeros set by the constructor.
    int ret = DynaTool::Read("", path, rec, 1);
    if (ret == 0) {
        m_rec = rec;
    }
    return ret;
}

void CVehicleDynaInfo::Set(int32_t& field, int v)
{
    if (field == v) {
        return;
    }
    field = v;
    m_rec.nChanged = 1;
    m_nDirty = 1;
    Save(0);
}

// Writes the fields directly because Set would turn nChanged back to 1, and values just
// synchronised must count as unchanged.
void CVehicleDynaInfo::Sync(int total, int drive, int time, int syncVer)
{
    m_nDirty = 1;
    m_rec.nChanged = 0;
    m_rec.nSyncVer = syncVer;
    if (total != m_rec.nTotalDist || drive != m_rec.nDriveDist || time != m_rec.nDriveTime) {
        m_rec.nTotalDist = total;
        m_rec.nDriveDist = drive;
        m_rec.nDriveTime = time;
    }
    Save(1);
}

void CVehicleDynaInfo::Save(int force)
{
    if (m_nDirty == 0) {
        return;
    }
    // A difference of 100,000 ms still waits and 100,001 ms writes; the dirty flag stays set
    // meanwhile, so a later call or the destructor saves the change.
    if (force == 0 && SysTickDiff(SysGetTickCount(), m_nLastSaveTick) < kSaveSpanMs) {
        return;
    }
    char path[SYS_MAX_PATH];
    GetFilePath(path);
    if (path[0] != 0) {
        // A failed write is not reported; the backup of the last good write stays.
        DynaTool::Write("", path, m_rec, 1);
    }
    m_nDirty = 0;
    m_nLastSaveTick = SysGetTickCount();
}

} // namespace Obd2Core
