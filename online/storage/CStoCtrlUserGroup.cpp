/*
 * Keeps one vehicle's group record and its latest bulletin search in memory, backed by two blob
 * files and a set of copied pictures. Public methods take the mutex, and the loaders they call
 * read and decode a file only when that half is not in memory. Setters change memory, rewrite the
 * whole file and copy pictures under names taken from the record. Each half has its own loaded
 * flag and time of last use, and Tick frees it once idle, so the next access reads the disk again.
 * The private loaders, SaveGroup and PicAt take no lock themselves and rely on the caller holding
 * it.
 */
#include "online/storage/CStoCtrlUserGroup.h"

#include <cstddef>
#include <cstring>

#include "online/core/OLTextTools.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/storage/StoBlobFile.h"
#include "online/storage/StoNames.h"
#include "online/storage/StoPaths.h"
#include "systemlib/system/CSysAutoLock.h"

using Item = CStoCtrlUserGroup::tagSearchBulletinItem_t;

// These layouts are copied to disk as raw bytes, so a changed field must stop the build. 1112 is
// 1092 bytes up to the picture count, 4 for the count and two 8-byte pointers.
static_assert(sizeof(Item) == 1112);
static_assert(offsetof(tagOLCBNSPGroup_t, hotlineCount) == 532);
static_assert(offsetof(tagOLCBNSPBulletin_t, pictureCount) == 1092);
static_assert(offsetof(tagOLCBNSPMember_t, portraitName) == 1216);

namespace {

// Ends where hotlineCount begins, as asserted above, so neither counts nor pointers are copied raw
// into the file.
constexpr size_t kGroupHead = 532;      // group id .. logo picture name
// 1092 + 4: the picture count is included, the pointer after it is not.
constexpr size_t kBulletinHead = 1096;  // time, title, text, picture count

// The length of paths is bulletin.pictureCount, so the paths must go before the bulletin is freed.
// Entries may be null, which delete[] accepts.
void FreeItem(Item& item)
{
    if (item.paths != nullptr) {
        for (int i = 0; i < item.bulletin.pictureCount; ++i) {
            delete[] item.paths[i];
        }
        delete[] item.paths;
        item.paths = nullptr;
    }
    OLFreeCBNBulletin(&item.bulletin);
}

} // namespace

// Reads no file; loading waits for the first access. A userPath that does not fit with its
// terminator is not cut short: the stored path stays empty.
CStoCtrlUserGroup::CStoCtrlUserGroup(const char* userPath, const _taguuid_t* vehicle, uint32_t groupId)
    : m_hMutex(SysCreateMutex()), m_nGroupId(groupId)
{
    std::memset(&m_vehicle, 0, sizeof(m_vehicle));
    if (vehicle != nullptr) {
        m_vehicle = *vehicle;
    }
    std::memset(&m_bulletins.param, 0, sizeof(m_bulletins.param));
    m_bulletins.updateTime = 0;
    std::memset(&m_info.group, 0, sizeof(m_info.group));
    std::memset(m_info.logoPath, 0, sizeof(m_info.logoPath));
    // FreeGroup runs delete[] on this pointer, even when nothing was ever loaded.
    m_info.memberPaths = nullptr;
    m_info.vehicle = m_vehicle;
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    if (userPath != nullptr && std::strlen(userPath) < sizeof(m_szUserPath)) {
        std::strcpy(m_szUserPath, userPath);
    }
}

CStoCtrlUserGroup::~CStoCtrlUserGroup()
{
    FreeGroup(m_info);
    FreeBulletins(m_bulletins);
    SysCloseMutex(m_hMutex);
}

// Leaves m_bGroup alone; the caller sets the flag to match.
void CStoCtrlUserGroup::FreeGroup(CGroupInfo& info)
{
    OLFreeCBNSPGroup(&info.group);
    delete[] info.memberPaths;
    info.memberPaths = nullptr;
    std::memset(info.logoPath, 0, sizeof(info.logoPath));
}

// The items own heap arrays that are reached only through the list, so they are freed one by one
// before Clear.
void CStoCtrlUserGroup::FreeBulletins(tagBulletins_t& b)
{
    for (int i = 0; i < b.items.GetCount(); ++i) {
        FreeItem(*b.items.GetItemPtrByIdx(i));
    }
    b.items.Clear();
    std::memset(&b.param, 0, sizeof(b.param));
    b.updateTime = 0;
}

// Layout: 532 bytes of head, 512 of logo path, two record sizes, two offsets, then the hotline
// block and the member block, each led by its count. The offsets point at the counts, not at the
// first records.
void CStoCtrlUserGroup::EncodeGroup(const CGroupInfo& info, std::vector<uint8_t>& out)
{
    const tagOLCBNSPGroup_t& g = info.group;
    // A count without an array is written as 0, so the loops below never follow a null pointer.
    int h = g.hotlines != nullptr && g.hotlineCount > 0 ? g.hotlineCount : 0;
    int m = g.members != nullptr && g.memberCount > 0 ? g.memberCount : 0;
    out.clear();
    StoPut(out, &g, kGroupHead);
    StoPut(out, info.logoPath, 512);
    StoPutU32(out, kHotlineSize);
    StoPutU32(out, kMemberSize);
    StoPutU32(out, kFixedSize);
    // Skips the hotline count and its records: with two hotlines the member count sits at
    // kFixedSize + 4 + 2 * kHotlineSize.
    StoPutU32(out, kFixedSize + 4 + kHotlineSize * static_cast<uint32_t>(h));
    StoPutU32(out, static_cast<uint32_t>(h));
    for (int i = 0; i < h; ++i) {
        StoPut(out, &g.hotlines[i], sizeof(tagOLCBNSPHotline_t));
    }
    StoPutU32(out, static_cast<uint32_t>(m));
    for (int i = 0; i < m; ++i) {
        StoPut(out, &g.members[i], sizeof(tagOLCBNSPMember_t));
        // A stored member is the struct followed by 512 path bytes; the zeros keep the record size
        // fixed when there are no paths.
        if (info.memberPaths != nullptr) {
            StoPut(out, info.memberPaths[i], 512);
        } else {
            StoPutZero(out, 512);
        }
    }
}

// Returns 0, or -20 for a block that is too short or inconsistent, in which case info is left
// empty. Paths come back only as marks, which LoadGroup turns into real ones.
int CStoCtrlUserGroup::DecodeGroup(const uint8_t* buf, size_t len, CGroupInfo& info)
{
    FreeGroup(info);
    std::memset(&info.group, 0, sizeof(info.group));
    StoReader r(buf, len);
    tagOLCBNSPGroup_t g;
    std::memset(&g, 0, sizeof(g));
    if (!r.Get(&g, kGroupHead) || !r.Skip(512)) {
        return -20;
    }
    uint32_t hotSize = r.U32();
    uint32_t memSize = r.U32();
    uint32_t hotOff = r.U32();
    uint32_t memOff = r.U32();
    // Larger records than ours are accepted and their extra tail is skipped; smaller ones are
    // refused. This also keeps the divisors below from being zero.
    if (!r.ok || hotSize < kHotlineSize || memSize < kMemberSize || hotOff > len || memOff > len) {
        return -20;
    }
    StoReader hr(buf, len);
    hr.Skip(hotOff);
    uint32_t h = hr.U32();
    // Dividing the bytes left, instead of multiplying the count, cannot overflow for a huge h.
    if (!hr.ok || h > hr.Left() / hotSize) {
        return -20;
    }
    StoReader mr(buf, len);
    mr.Skip(memOff);
    uint32_t m = mr.U32();
    if (!mr.ok || m > mr.Left() / memSize) {
        return -20;
    }
    // Both counts have been checked by now, so no -20 return can leave an allocated array behind.
    if (h > 0) {
        g.hotlines = new tagOLCBNSPHotline_t[h]();
        for (uint32_t i = 0; i < h; ++i) {
            hr.Get(&g.hotlines[i], kHotlineSize);
            hr.Skip(hotSize - kHotlineSize);
        }
        g.hotlineCount = static_cast<int32_t>(h);
    }
    if (m > 0) {
        g.members = new tagOLCBNSPMember_t[m]();
        info.memberPaths = new char[m][512]();
        for (uint32_t i = 0; i < m; ++i) {
            mr.Get(&g.members[i], sizeof(tagOLCBNSPMember_t));
            char path[512] = {};
            mr.Get(path, 512);
            // Only that a picture was stored is taken over; the path is rebuilt.
            info.memberPaths[i][0] = path[0] != 0 ? '?' : 0;
            mr.Skip(memSize - kMemberSize);
        }
        g.memberCount = static_cast<int32_t>(m);
    }
    // The logo path likewise: marked when one was stored.
    info.logoPath[0] = buf[kGroupHead] != 0 ? '?' : 0;
    // Hands the new arrays to info, whose FreeGroup releases them from here on.
    info.group = g;
    return 0;
}

// Layout: begin time, end time, count, then for each bulletin its head and 128 + 512 bytes per
// picture. One bulletin with two pictures takes 12 + 1096 + 2 * 640 = 2388 bytes. The update time
// is not written.
void CStoCtrlUserGroup::EncodeBulletins(const tagBulletins_t& b, std::vector<uint8_t>& out)
{
    out.clear();
    StoPut(out, &b.param.beginTime, 4);
    StoPut(out, &b.param.endTime, 4);
    StoPutU32(out, static_cast<uint32_t>(b.items.GetCount()));
    for (int i = 0; i < b.items.GetCount(); ++i) {
        const Item* it = b.items.GetItemPtrByIdx(i);
        StoPut(out, &it->bulletin, kBulletinHead);
        for (int j = 0; j < it->bulletin.pictureCount; ++j) {
            StoPut(out, it->bulletin.pictures[j], 128);
            // A picture without a copied file keeps its slot as zeros, which a later load reads as
            // "no picture stored".
            if (it->paths != nullptr && it->paths[j] != nullptr) {
                StoPut(out, it->paths[j], 512);
            } else {
                StoPutZero(out, 512);
            }
        }
    }
}

// Returns 0, or -20 with b emptied. hadPath gets one flag per picture, bulletin after bulletin in
// one flat list; it.paths stays filled with nulls for the caller to complete.
int CStoCtrlUserGroup::DecodeBulletins(const uint8_t* buf, size_t len, tagBulletins_t& b, std::vector<bool>* hadPath)
{
    FreeBulletins(b);
    if (hadPath != nullptr) {
        hadPath->clear();
    }
    StoReader r(buf, len);
    int32_t begin = 0;
    int32_t end = 0;
    r.Get(&begin, 4);
    r.Get(&end, 4);
    uint32_t n = r.U32();
    // Bounds the count by the smallest possible record: 2200 bytes left allow two bulletins (2192
    // bytes), not three.
    if (!r.ok || n > r.Left() / kBulletinHead) {
        return -20;
    }
    for (uint32_t i = 0; i < n; ++i) {
        Item it;
        std::memset(&it, 0, sizeof(it));
        r.Get(&it.bulletin, kBulletinHead);
        int32_t pics = it.bulletin.pictureCount;
        // The count stays 0 until both arrays exist, so it never describes arrays that are not
        // there.
        it.bulletin.pictureCount = 0;
        // 640 is one picture's name and path. With 1300 bytes left, two pictures pass and three
        // are refused.
        if (!r.ok || pics < 0 || static_cast<uint64_t>(pics) > r.Left() / 640) {
            FreeBulletins(b);
            if (hadPath != nullptr) {
                hadPath->clear();
            }
            return -20;
        }
        if (pics > 0) {
            it.bulletin.pictures = new char16_t*[static_cast<size_t>(pics)]();
            it.paths = new char*[static_cast<size_t>(pics)]();
            it.bulletin.pictureCount = pics;
            for (int j = 0; j < pics; ++j) {
                it.bulletin.pictures[j] = new char16_t[64]();
                r.Get(it.bulletin.pictures[j], 128);
                // Forces an end to the name, whatever the file held in its last unit.
                it.bulletin.pictures[j][63] = 0;
                char path[512] = {};
                r.Get(path, 512);
                if (hadPath != nullptr) {
                    hadPath->push_back(path[0] != 0);
                }
            }
        }
        b.items.InsertItem(b.items.GetCount(), it);
    }
    b.param.beginTime = begin;
    b.param.endTime = end;
    return 0;
}

// Logo and portraits share this scheme: the path depends on user path, vehicle and picture name
// alone, so equal names mean the same file. Returns -1 when the name or the path cannot be built;
// a refused name leaves out512 empty.
int CStoCtrlUserGroup::PicPath(const char16_t* name, char* out512)
{
    out512[0] = 0;
    char gbk[64];
    if (StoPicName(name, gbk) != 0) {
        return -1;
    }
    return BuildGroupPicFilePath(m_szUserPath, &m_vehicle, gbk, out512) == 0 ? 0 : -1;
}

// Reads the file at most once per loaded period and renews the time of last use on every call, so
// reading through the getters also holds off Tick.
void CStoCtrlUserGroup::LoadGroup()
{
    if (!m_bGroup) {
        char path[512] = {};
        std::vector<uint8_t> block;
        if (BuildGroupFilePath(m_szUserPath, &m_vehicle, path) == 0 && StoReadBlobFile(path, block) == 0 &&
            DecodeGroup(block.data(), block.size(), m_info) == 0) {
            // Replaces the mark with a path built from the current user path, so the file stays
            // usable if the user directory has moved.
            if (m_info.logoPath[0] != 0) {
                PicPath(m_info.group.logoName, m_info.logoPath);
            }
            for (int i = 0; i < m_info.group.memberCount; ++i) {
                if (m_info.memberPaths[i][0] != 0) {
                    PicPath(m_info.group.members[i].portraitName, m_info.memberPaths[i]);
                }
            }
        } else {
            FreeGroup(m_info);
        }
        // Set after a failure too: a missing or unreadable file counts as an empty group and is
        // not tried again until Tick unloads it.
        m_bGroup = true;
    }
    m_nGroupUse = SysGetTickCount();
}

// The bulletin counterpart of LoadGroup, with the same rule that a failed read counts as loaded
// and empty.
void CStoCtrlUserGroup::LoadBulletins()
{
    if (!m_bBulletins) {
        char path[512] = {};
        char dir[512];
        std::vector<uint8_t> block;
        std::vector<bool> had;
        if (BuildBulletinFilePath(m_szUserPath, &m_vehicle, path) == 0 &&
            BuildBulletinDirPath(m_szUserPath, &m_vehicle, dir) == 0 && StoReadBlobFile(path, block) == 0 &&
            DecodeBulletins(block.data(), block.size(), m_bulletins, &had) == 0) {
            // k runs across all bulletins, matching the flat order in which DecodeBulletins filled
            // the flags. If the first has two pictures, the second bulletin's first picture is
            // had[2].
            size_t k = 0;
            for (int i = 0; i < m_bulletins.items.GetCount(); ++i) {
                Item* it = m_bulletins.items.GetItemPtrByIdx(i);
                for (int j = 0; j < it->bulletin.pictureCount; ++j, ++k) {
                    char gbk[64];
                    char dst[512];
                    if (had[k] && StoPicName(it->bulletin.pictures[j], gbk) == 0 &&
                        BuildBulletinPicFilePath(m_szUserPath, &m_vehicle, gbk, dst) == 0) {
                        it->paths[j] = new char[512];
                        std::memcpy(it->paths[j], dst, sizeof(dst));
                    }
                }
            }
        } else {
            FreeBulletins(m_bulletins);
        }
        // Zero marks the list as read from disk and not the outcome of a search in this loaded
        // period; HasBulletinSearchRet then answers 0.
        m_bulletins.updateTime = 0;
        m_bBulletins = true;
    }
    m_nBulletinUse = SysGetTickCount();
}

// Rewrites the whole file from m_info, so the group must be loaded first, or the stored one would
// be replaced by an empty one.
int CStoCtrlUserGroup::SaveGroup()
{
    char path[512] = {};
    if (BuildGroupFilePath(m_szUserPath, &m_vehicle, path) != 0) {
        return -1;
    }
    std::vector<uint8_t> out;
    EncodeGroup(m_info, out);
    return StoWriteBlobFile(path, out);
}

// Ages the two halves separately, freeing one only when idle for more than kIdleMs. Group and
// bulletin pointers handed out earlier lose their data here.
void CStoCtrlUserGroup::Tick()
{
    CSysAutoLock lock(m_hMutex);
    uint32_t now = SysGetTickCount();
    if (m_bBulletins && SysTickDiff(now, m_nBulletinUse) > kIdleMs) {
        FreeBulletins(m_bulletins);
        m_bBulletins = false;
    }
    if (m_bGroup && SysTickDiff(now, m_nGroupUse) > kIdleMs) {
        FreeGroup(m_info);
        m_bGroup = false;
    }
}

// Looks only at the flag: it neither loads the group nor renews its time of last use.
int CStoCtrlUserGroup::IsGroupLoaded()
{
    CSysAutoLock lock(m_hMutex);
    return m_bGroup ? 1 : 0;
}

int CStoCtrlUserGroup::IsBulletinsLoaded()
{
    CSysAutoLock lock(m_hMutex);
    return m_bBulletins ? 1 : 0;
}

const tagOLCBNSPGroup_t* CStoCtrlUserGroup::GetGroup()
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    return &m_info.group;
}

// Replaces the record but keeps pictures whose names live on. With old portraits A, B and new ones
// C, A, the file of B is deleted, the new second member takes over A's path, and C starts without
// one.
void CStoCtrlUserGroup::SetGroup(const tagOLCBNSPGroup_t* group)
{
    if (group == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    // The old record is needed to tell which picture files to keep and which to delete.
    LoadGroup();
    tagOLCBNSPGroup_t fresh;
    std::memset(&fresh, 0, sizeof(fresh));
    // The copy is made before anything is deleted, so a failed copy leaves the old group and its
    // files as they were.
    if (OLCopyCBNSPGroup(group, &fresh) != 0) {
        return;
    }
    // An unchanged logo name keeps both file and path; a changed one leaves the group without a
    // logo until SetGroupPic is called.
    if (!StoNameEmpty(m_info.group.logoName) && !StoNameEq(m_info.group.logoName, fresh.logoName, 64)) {
        char old[512];
        if (PicPath(m_info.group.logoName, old) == 0) {
            SysDeleteFile(old);
        }
        std::memset(m_info.logoPath, 0, sizeof(m_info.logoPath));
    }
    // Searches all new members, since a portrait may have moved to another index or be shared.
    auto newHas = [&](const char16_t* name) {
        for (int j = 0; j < fresh.memberCount; ++j) {
            if (StoNameEq(fresh.members[j].portraitName, name, 64)) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < m_info.group.memberCount; ++i) {
        char* p = m_info.memberPaths[i];
        if (p[0] != 0 && !newHas(m_info.group.members[i].portraitName)) {
            SysDeleteFile(p);
            p[0] = 0;
        }
    }
    // Null for a group without members; other code indexes the paths only below memberCount.
    char (*paths)[512] = fresh.memberCount > 0 ? new char[fresh.memberCount][512]() : nullptr;
    for (int j = 0; j < fresh.memberCount; ++j) {
        for (int i = 0; i < m_info.group.memberCount; ++i) {
            if (StoNameEq(m_info.group.members[i].portraitName, fresh.members[j].portraitName, 64)) {
                std::memcpy(paths[j], m_info.memberPaths[i], 512);
                break;
            }
        }
    }
    // FreeGroup clears logoPath, so the surviving path is set aside. Freeing waits until here
    // because the old names and paths were still being compared.
    char logo[512];
    std::memcpy(logo, m_info.logoPath, sizeof(logo));
    FreeGroup(m_info);
    m_info.group = fresh;
    m_info.memberPaths = paths;
    std::memcpy(m_info.logoPath, logo, sizeof(logo));
    SaveGroup();
    m_nGroupUse = SysGetTickCount();
}

// The recorded path alone is not enough for a yes: SetGroupPic records it before copying, so the
// file is opened as well.
int CStoCtrlUserGroup::HasGroupPic(const char16_t* name)
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    if (name == nullptr || !StoNameEq(m_info.group.logoName, name, 64) || m_info.logoPath[0] == 0) {
        return 0;
    }
    FILE* f = SysFOpen(m_info.logoPath, "rb");
    if (f == nullptr) {
        return 0;
    }
    SysFClose(f);
    return 1;
}

// Drops the old picture, then copies path to the place given by the current logo name. Returns -1
// when that name yields no path, and the group is then left without a logo.
int CStoCtrlUserGroup::SetGroupPic(const char* path)
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    if (m_info.logoPath[0] != 0) {
        SysDeleteFile(m_info.logoPath);
        m_info.logoPath[0] = 0;
    }
    int r = 0;
    char dst[512];
    if (PicPath(m_info.group.logoName, dst) != 0) {
        r = -1;
    } else {
        std::memcpy(m_info.logoPath, dst, sizeof(dst));
        SysCopyFile(path != nullptr ? path : "", dst);
    }
    // Saved in the -1 case as well, because the old picture is already gone.
    SaveGroup();
    m_nGroupUse = SysGetTickCount();
    return r;
}

// An empty string, not null, means that no logo is recorded.
const char* CStoCtrlUserGroup::GetGroupPic()
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    return m_info.logoPath;
}

int CStoCtrlUserGroup::HasGroupPicFile()
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    return m_info.logoPath[0] != 0 ? 1 : 0;
}

// Same test as HasGroupPic for one member, with the index checked before the arrays are touched.
int CStoCtrlUserGroup::HasMemberPic(int member, const char16_t* name)
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    if (member < 0 || member >= m_info.group.memberCount || name == nullptr ||
        !StoNameEq(m_info.group.members[member].portraitName, name, 64) || m_info.memberPaths[member][0] == 0) {
        return 0;
    }
    FILE* f = SysFOpen(m_info.memberPaths[member], "rb");
    if (f == nullptr) {
        return 0;
    }
    SysFClose(f);
    return 1;
}

// Works like SetGroupPic, with the file named after the member's portraitName. An index out of
// range changes nothing and returns 0.
int CStoCtrlUserGroup::SetMemberPic(int member, const char* path)
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    if (member < 0 || member >= m_info.group.memberCount) {
        return 0;
    }
    // Points into memberPaths, so writing to it updates the record that SaveGroup stores.
    char* stored = m_info.memberPaths[member];
    if (stored[0] != 0) {
        SysDeleteFile(stored);
        stored[0] = 0;
    }
    int r = 0;
    char dst[512];
    if (PicPath(m_info.group.members[member].portraitName, dst) != 0) {
        r = -1;
    } else {
        std::memcpy(stored, dst, sizeof(dst));
        SysCopyFile(path != nullptr ? path : "", dst);
    }
    SaveGroup();
    m_nGroupUse = SysGetTickCount();
    return r;
}

const char* CStoCtrlUserGroup::GetMemberPic(int member)
{
    CSysAutoLock lock(m_hMutex);
    LoadGroup();
    if (member < 0 || member >= m_info.group.memberCount) {
        return nullptr;
    }
    return m_info.memberPaths[member];
}

// Takes no lock itself; GetMemberPic does the locking, loading and index check.
int CStoCtrlUserGroup::HasMemberPicFile(int member)
{
    const char* p = GetMemberPic(member);
    return p != nullptr && p[0] != 0 ? 1 : 0;
}

// Replaces the previous search completely, so the old list is not loaded first. A null bulletins
// or a count of 0 or less stores an empty list with the given times.
void CStoCtrlUserGroup::SetBulletinSearchRet(int beginTime, int endTime, int updateTime, int count,
                                             const tagOLCBNSPBulletin_t* bulletins,
                                             const char* const* const* picPaths)
{
    CSysAutoLock lock(m_hMutex);
    char dir[512];
    // The old pictures go before the new ones are copied; the other way round, the new copies
    // would be deleted too.
    if (BuildBulletinDirPath(m_szUserPath, &m_vehicle, dir) == 0) {
        SysDeleteDirTree(dir);
    }
    FreeBulletins(m_bulletins);
    for (int i = 0; bulletins != nullptr && i < count; ++i) {
        Item it;
        std::memset(&it, 0, sizeof(it));
        // A bulletin that cannot be copied is left out and later ones move up. picPaths still goes
        // by the source index i, so the pictures stay with their own bulletin.
        if (OLCopyCBNBulletin(&bulletins[i], &it.bulletin) != 0) {
            continue;
        }
        int pics = it.bulletin.pictureCount;
        if (pics > 0) {
            // Created zeroed, so pictures skipped below remain null and FreeItem can run over the
            // whole array.
            it.paths = new char*[static_cast<size_t>(pics)]();
        }
        for (int j = 0; j < pics; ++j) {
            const char* src = picPaths != nullptr && picPaths[i] != nullptr ? picPaths[i][j] : nullptr;
            char gbk[64];
            char dst[512];
            // Without a source file or a usable name the picture keeps its entry in the bulletin
            // but gets no path.
            if (src == nullptr || src[0] == 0 || StoPicName(it.bulletin.pictures[j], gbk) != 0 ||
                BuildBulletinPicFilePath(m_szUserPath, &m_vehicle, gbk, dst) != 0) {
                continue;
            }
            it.paths[j] = new char[512];
            std::memcpy(it.paths[j], dst, sizeof(dst));
            SysCopyFile(src, dst);
        }
        m_bulletins.items.InsertItem(m_bulletins.items.GetCount(), it);
    }
    m_bulletins.param.beginTime = beginTime;
    m_bulletins.param.endTime = endTime;
    m_bulletins.updateTime = updateTime;
    char path[512] = {};
    if (BuildBulletinFilePath(m_szUserPath, &m_vehicle, path) == 0) {
        std::vector<uint8_t> out;
        EncodeBulletins(m_bulletins, out);
        StoWriteBlobFile(path, out);
    }
    // Marks the list as loaded, so that LoadBulletins does not read the file back and reset
    // updateTime to 0.
    m_bBulletins = true;
    m_nBulletinUse = SysGetTickCount();
}

// Only a list set by SetBulletinSearchRet with a non-zero updateTime counts. Once Tick has freed
// it, the reloaded list answers 0 while its bulletins can still be read.
int CStoCtrlUserGroup::HasBulletinSearchRet()
{
    return GetBulletinSearchUpdateTime() != 0 ? 1 : 0;
}

int CStoCtrlUserGroup::GetBulletinSearchBeginTime()
{
    CSysAutoLock lock(m_hMutex);
    LoadBulletins();
    return m_bulletins.param.beginTime;
}

int CStoCtrlUserGroup::GetBulletinSearchEndTime()
{
    CSysAutoLock lock(m_hMutex);
    LoadBulletins();
    return m_bulletins.param.endTime;
}

int CStoCtrlUserGroup::GetBulletinSearchUpdateTime()
{
    CSysAutoLock lock(m_hMutex);
    LoadBulletins();
    return m_bulletins.updateTime;
}

int CStoCtrlUserGroup::GetBulletinCnt()
{
    CSysAutoLock lock(m_hMutex);
    LoadBulletins();
    return m_bulletins.items.GetCount();
}

// Null when the list has no item at index. The pointer refers to the cached item, which a new
// search or an idle Tick frees.
const tagOLCBNSPBulletin_t* CStoCtrlUserGroup::GetBulletinAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    LoadBulletins();
    const Item* it = m_bulletins.items.GetItemPtrByIdx(index);
    return it != nullptr ? &it->bulletin : nullptr;
}

// The caller holds the mutex. Null stands for a bad bulletin or picture index as well as for a
// picture that was never copied.
const char* CStoCtrlUserGroup::PicAt(int bulletin, int picture)
{
    LoadBulletins();
    const Item* it = m_bulletins.items.GetItemPtrByIdx(bulletin);
    if (it == nullptr || it->paths == nullptr || picture < 0 || picture >= it->bulletin.pictureCount) {
        return nullptr;
    }
    return it->paths[picture];
}

// Goes by the recorded path and does not open the file, unlike HasGroupPic and HasMemberPic.
int CStoCtrlUserGroup::HasBulletinPic(int bulletin, int picture)
{
    CSysAutoLock lock(m_hMutex);
    const char* p = PicAt(bulletin, picture);
    return p != nullptr && p[0] != 0 ? 1 : 0;
}

const char* CStoCtrlUserGroup::GetBulletinPic(int bulletin, int picture)
{
    CSysAutoLock lock(m_hMutex);
    return PicAt(bulletin, picture);
}
