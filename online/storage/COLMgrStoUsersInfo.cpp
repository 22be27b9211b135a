// The local-account record of the storage manager and its file form.
#include <cstring>

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/storage/COLMgrSto.h"

namespace {

// mgr.db keeps every number and UTF-16 unit little-endian on every host.
constexpr int32_t kLE = 0;
// 64 units of account and 32 of password at 2 bytes each: 128 + 64 = 192.
constexpr int kRecordSize = 192;

} // namespace

// Exact comparison, unit by unit, that ends at the common terminator: "ab" against "abc" fails at
// index 2, where 0 meets 'c'. A null key matches nothing.
bool COLMgrSto::CUsersInfo::tagUserRecord_t::IsMatch(const tagUserRecord_t& item, const char16_t* const& key)
{
    if (key == nullptr) {
        return false;
    }
    for (int i = 0; i < 64; ++i) {
        if (item.account[i] != key[i]) {
            return false;
        }
        if (key[i] == 0) {
            return true;
        }
    }
    // Reached only when 64 non-zero units agree, which takes a record without a terminator. The
    // key has not ended by then, so reading its unit 64 stays inside a terminated text.
    return key[64] == 0;
}

COLMgrSto::CUsersInfo::CUsersInfo()
{
    // The arrays have no initial values of their own, so a new object is empty only through this
    // call.
    Clear();
}

void COLMgrSto::CUsersInfo::Clear()
{
    std::memset(m_szLastStartupUser, 0, sizeof(m_szLastStartupUser));
    m_users.Clear();
    std::memset(m_szDeviceSoftwareVersion, 0, sizeof(m_szDeviceSoftwareVersion));
    std::memset(m_szDeviceSoftwareFile, 0, sizeof(m_szDeviceSoftwareFile));
}

void COLMgrSto::CUsersInfoBDBaseInfo::Clear()
{
    m_pSource = nullptr;
    m_read.Clear();
}

// Counts the records of the object given to FromItem, so two accounts need 708 + 384 = 1092 bytes.
// Without a source it gives the size of an empty record, 708.
int COLMgrSto::CUsersInfoBDBaseInfo::Size()
{
    int n = m_pSource != nullptr ? m_pSource->m_users.GetCount() : 0;
    return kFixedSize + kRecordSize * n;
}

// Needs FromItem first and a buffer of at least Size() bytes, which it does not check. With two
// records the count lies at 128, the records start at 132, the version at 516 and the file name at
// 580, and 1092 is returned.
int COLMgrSto::CUsersInfoBDBaseInfo::Write(const char* base, uint8_t* buf)
{
    (void)base;
    if (m_pSource == nullptr) {
        return -1;
    }
    const CUsersInfo& in = *m_pSource;
    int n = in.m_users.GetCount();
    uint8_t* p = buf;
    SysBufWriteU16Array(kLE, in.m_szLastStartupUser, 64, p);
    p += 128;
    SysBufWriteI32(kLE, n, p);
    p += 4;
    for (int i = 0; i < n; ++i) {
        const CUsersInfo::tagUserRecord_t* r = in.m_users.GetItemPtrByIdx(i);
        SysBufWriteU16Array(kLE, r->account, 64, p);
        SysBufWriteU16Array(kLE, r->password, 32, p + 128);
        p += kRecordSize;
    }
    SysBufWriteU16Array(kLE, in.m_szDeviceSoftwareVersion, 32, p);
    p += 64;
    std::memcpy(p, in.m_szDeviceSoftwareFile, 512);
    p += 512;
    // The source is used for one Write only; another needs a new FromItem or returns -1.
    m_pSource = nullptr;
    return static_cast<int>(p - buf);
}

int COLMgrSto::CUsersInfoBDBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    Clear();
    if (buf == nullptr || len < kFixedSize) {
        return -20;
    }
    const uint8_t* p = buf;
    SysBufReadU16Array(p, m_read.m_szLastStartupUser, 64, kLE);
    p += 128;
    int32_t n = SysBufReadI32(p, kLE);
    p += 4;
    // Dividing the space left avoids the overflow that 192 * n could cause with a huge count. For
    // a length of 1092 the limit is 384 / 192 = 2, so a count of 3 is refused. Bytes beyond the
    // counted records and fixed fields are ignored.
    if (n < 0 || n > (len - kFixedSize) / kRecordSize) {
        Clear();
        return -20;
    }
    for (int i = 0; i < n; ++i) {
        CUsersInfo::tagUserRecord_t r;
        std::memset(&r, 0, sizeof(r));
        SysBufReadU16Array(p, r.account, 64, kLE);
        SysBufReadU16Array(p + 128, r.password, 32, kLE);
        p += kRecordSize;
        if (m_read.m_users.InsertItem(m_read.m_users.GetCount(), r) != 0) {
            Clear();
            return -1;
        }
    }
    SysBufReadU16Array(p, m_read.m_szDeviceSoftwareVersion, 32, kLE);
    p += 64;
    std::memcpy(m_read.m_szDeviceSoftwareFile, p, 512);
    // Only the file name is terminated here. The account texts stay as stored, and LoadUsers ends
    // them when it takes them over.
    m_read.m_szDeviceSoftwareFile[511] = 0;
    p += 512;
    return static_cast<int>(p - buf);
}

int COLMgrSto::CUsersInfoBDBaseInfo::ToItem(const char* base, CUsersInfo& info)
{
    (void)base;
    info.Clear();
    std::memcpy(info.m_szLastStartupUser, m_read.m_szLastStartupUser, sizeof(info.m_szLastStartupUser));
    info.m_users = m_read.m_users;
    std::memcpy(info.m_szDeviceSoftwareVersion, m_read.m_szDeviceSoftwareVersion,
                sizeof(info.m_szDeviceSoftwareVersion));
    std::memcpy(info.m_szDeviceSoftwareFile, m_read.m_szDeviceSoftwareFile, sizeof(info.m_szDeviceSoftwareFile));
    // Comparing the counts reveals a list assignment that did not bring over every record.
    return info.m_users.GetCount() == m_read.m_users.GetCount() ? 0 : -1;
}

// Keeps a pointer, not a copy: info must stay alive and unchanged until Write has run, or the size
// taken from Size() no longer fits.
int COLMgrSto::CUsersInfoBDBaseInfo::FromItem(const char* base, const CUsersInfo& info)
{
    (void)base;
    Clear();
    m_pSource = &info;
    return 0;
}

// Uses the same head and tool parameters as UsersTool in COLMgrSto.cpp; they must be changed
// together so both accept the same files. On failure info is left empty, not partly filled.
int COLMgrSto::ParseUsersFile(const uint8_t* buf, int len, CUsersInfo& info)
{
    using Head = Obd2Core::TBDSComHead<CUsersInfo, 1, 1, 1>;
    using Tool = Obd2Core::TBDSComDataTool<Head, CUsersInfoBDBaseInfo, CUsersInfo, 1>;
    info.Clear();
    int r = Tool::Read(nullptr, buf, len, info);
    if (r != 0) {
        info.Clear();
    }
    return r;
}
