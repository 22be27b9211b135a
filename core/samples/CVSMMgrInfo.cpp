/*
 * Keeps the tour list in memory and carries it to and from its file. The constructor loads the
 * list; Insert, Replace and Remove change it and set the modified flag, which Save clears after a
 * successful write. CBDBaseInfo is the form between list and bytes: a 20-byte head followed by the
 * entries. A list marked damaged is held back from saving until SetRebuilt clears the mark.
 */
#include "core/samples/CVSMMgrInfo.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"

namespace Obd2Core {

namespace {

using MgrHead = TBDSComHead<CVSMMgrInfo, 1u, 1u, 0u>;
using MgrTool = TBDSComDataTool<MgrHead, CVSMMgrInfo::CBDBaseInfo, CVSMMgrInfo, 1>;

} // namespace

void CVSMMgrInfo::CBDBaseInfo::Clear()
{
    m_nBegin = 0;
    m_nEnd = 0;
    m_entries.clear();
}

// The buffer must hold Size() bytes: two entries take 20 + 2 * 108 = 236. The head stores begin,
// end, count, the offset of the first entry and the stride, which Read uses to find the entries.
int CVSMMgrInfo::CBDBaseInfo::Write(const char* base, uint8_t* buf)
{
    (void)base;
    const int32_t flag = GetByteOrderFlag(0);
    SysBufWriteU32(flag, static_cast<uint32_t>(m_nBegin), buf);
    SysBufWriteU32(flag, static_cast<uint32_t>(m_nEnd), buf + 4);
    SysBufWriteU32(flag, static_cast<uint32_t>(m_entries.size()), buf + 8);
    SysBufWriteU32(flag, 20, buf + 12);
    SysBufWriteU32(flag, kEntrySize, buf + 16);
    uint8_t* p = buf + 20;
    for (const tagSample_t& e : m_entries) {
        // Copied as raw memory, so a change to the layout of tagSample_t changes the file format
        // too.
        std::memcpy(p, &e, kEntrySize);
        p += kEntrySize;
    }
    return Size();
}

int CVSMMgrInfo::CBDBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    Clear();
    if (buf == nullptr || len < 20) {
        return -1;
    }
    const int32_t flag = GetByteOrderFlag(0);
    const int32_t begin = static_cast<int32_t>(SysBufReadU32(buf, flag));
    const int32_t end = static_cast<int32_t>(SysBufReadU32(buf + 4, flag));
    const int32_t n = static_cast<int32_t>(SysBufReadU32(buf + 8, flag));
    const uint32_t offset = SysBufReadU32(buf + 12, flag);
    const uint32_t stride = SysBufReadU32(buf + 16, flag);
    // Counts and strides come from the file: every entry must lie inside it.
    if (n < 0 || stride < static_cast<uint32_t>(kEntrySize) || offset < 20 || offset > static_cast<uint32_t>(len)) {
        return -1;
    }
    const uint64_t room = static_cast<uint64_t>(len) - offset;
    // The last entry needs only its own 108 bytes, not a full stride: three entries at stride 120
    // need 2 * 120 + 108 = 348. The 64-bit product cannot overflow whatever the file says.
    if (n > 0 && static_cast<uint64_t>(n - 1) * stride + kEntrySize > room) {
        return -1;
    }
    m_entries.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Steps by the file's stride but copies 108 bytes, so longer entries are readable and
        // their extra bytes are skipped.
        std::memcpy(&m_entries[static_cast<size_t>(i)], buf + offset + static_cast<uint64_t>(i) * stride, kEntrySize);
    }
    m_nBegin = begin;
    m_nEnd = end;
    return len;
}

int CVSMMgrInfo::CBDBaseInfo::ToItem(const char* base, CVSMMgrInfo& item) const
{
    (void)base;
    item.m_entries = m_entries;
    item.m_nBegin = m_nBegin;
    item.m_nEnd = m_nEnd;
    return 0;
}

int CVSMMgrInfo::CBDBaseInfo::FromItem(const char* base, const CVSMMgrInfo& item)
{
    (void)base;
    m_entries = item.m_entries;
    m_nBegin = item.m_nBegin;
    m_nEnd = item.m_nEnd;
    return 0;
}

CVSMMgrInfo::CVSMMgrInfo(const char* folder)
{
    SysStrCpy(m_szPath, SYS_MAX_PATH, folder != nullptr ? folder : "");
    // Appended directly, so the folder has to end with its separator.
    SysStrCat(m_szPath, SYS_MAX_PATH, "mgr.db");
    const int read = MgrTool::Read("", m_szPath, *this, 1);
    if (read != 0) {
        m_entries.clear();
        m_nBegin = 0;
        m_nEnd = 0;
        m_nDamaged = BDSReadIsDamaged(read) ? 1 : 0;
    }
}

CVSMMgrInfo::~CVSMMgrInfo()
{
    Save(1);
}

int CVSMMgrInfo::Save(int force)
{
    if (m_nModified == 0) {
        return 0;
    }
    if (m_nDamaged != 0) {
        return -1;
    }
    const uint32_t now = SysGetTickCount();
    // Applies only after a first successful save. Saved at tick 1,000,000, an unforced call at
    // 1,200,000 returns 0 with the list still modified; from 1,300,001 on it writes. The unsigned
    // difference also holds across the tick wrap.
    if (force == 0 && m_nSaved != 0 && now - m_uLastSaveTick < kSaveSpanMs) {
        return 0;
    }
    if (MgrTool::Write("", m_szPath, *this, 1) != 0) {
        // The flag stays set: the list is written again at the next save.
        return -1;
    }
    m_nSaved = 1;
    m_uLastSaveTick = now;
    m_nModified = 0;
    return 0;
}

// The index is good only until the next Insert or Remove shifts the entries.
int CVSMMgrInfo::Find(const _taguuid_t& id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (std::memcmp(&m_entries[i].info.uuid, &id, sizeof(id)) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CVSMMgrInfo::Widen(const tagTourSample_t& info, int wasEmpty)
{
    // An empty list takes the times as they are; compared with a begin of 0, a real begin time
    // would never be the smaller one.
    if (wasEmpty != 0) {
        m_nBegin = info.nBeginTime;
        m_nEnd = info.nEndTime;
        return;
    }
    if (info.nBeginTime < m_nBegin) m_nBegin = info.nBeginTime;
    if (info.nEndTime > m_nEnd) m_nEnd = info.nEndTime;
}

int CVSMMgrInfo::Insert(uint32_t flags, const tagTourSample_t& info)
{
    // Has to be read before the insertion, after which the list is never empty.
    const int wasEmpty = m_entries.empty() ? 1 : 0;
    size_t at = 0;
    // Keeps begin times descending, equal ones in order of arrival: with 300, 200, 100 in the
    // list, a new 200 lands at index 2.
    while (at < m_entries.size() && m_entries[at].info.nBeginTime >= info.nBeginTime) {
        ++at;
    }
    tagSample_t e;
    std::memset(&e, 0, sizeof(e));
    e.flags = flags;
    e.info = info;
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), e);
    Widen(info, wasEmpty);
    m_nModified = 1;
    return static_cast<int>(at);
}

// The entry stays where it is, so a new begin time must still fit between its neighbours. The
// index is not checked.
void CVSMMgrInfo::Replace(int idx, uint32_t flags, const tagTourSample_t& info)
{
    tagSample_t& e = m_entries[static_cast<size_t>(idx)];
    e.flags = flags;
    e.info = info;
    Widen(info, 0);
    m_nModified = 1;
}

void CVSMMgrInfo::Remove(int idx)
{
    m_entries.erase(m_entries.begin() + idx);
    m_nModified = 1;
}

// With begin times 500, 400, 300, 200 and the span 250 to 450, the count is 2 and first is 1. When
// no tour begins by the end, first is 0 as well, so the count has to be looked at before the index
// is used.
void CVSMMgrInfo::CountInSpan(int32_t begin, int32_t end, int* count, int* first) const
{
    int n = 0;
    int f = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int32_t t = m_entries[i].info.nBeginTime;
        if (t <= end && f < 0) {
            f = static_cast<int>(i);
        }
        if (t >= begin && t <= end) {
            ++n;
        }
    }
    if (count != nullptr) *count = n;
    if (first != nullptr) *first = f < 0 ? 0 : f;
}

} // namespace Obd2Core
