/*
 * Builds and reads the table that stores a skin's pictures next to its record. When building,
 * AddPath collects the paths, BuildCompileInfo loads the files and fixes the offsets, and after
 * that GetRef, Size and Write give valid results. When loading, Read parses the table into memory,
 * Restore turns the pictures into files, and BuildPicFilePath maps a stored reference back to a
 * path. Both directions share the picture list, so Clear has to come between two uses; Read calls
 * it by itself.
 */
#include "core/dashboard/CSkinPicMgr.h"

#include <cstring>

namespace Obd2Core {

namespace {

// The whole file; false when it cannot be opened or read completely.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    bool ok = SysFSeek(f, 0, 2) == 0;
    const int32_t len = ok ? SysFTell(f) : -1;
    ok = ok && len >= 0 && SysFSeek(f, 0, 0) == 0;
    // An empty file succeeds with no bytes; any other must deliver its full length in one read.
    if (ok && len > 0) {
        bytes.resize(static_cast<size_t>(len));
        ok = SysFRead(bytes.data(), len, f) == len;
    }
    SysFClose(f);
    return ok;
}

// Length of an existing file, -1 when there is none.
int64_t FileLength(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return -1;
    }
    int64_t len = -1;
    if (SysFSeek(f, 0, 2) == 0) {
        len = SysFTell(f);
    }
    SysFClose(f);
    return len;
}

} // namespace

void CSkinPicMgr::Clear()
{
    m_nMaxRecordSize = 0;
    m_pics.clear();
    m_paths.clear();
}

int CSkinPicMgr::GetPicFilePathIdx(const char* path) const
{
    for (size_t i = 0; i < m_pics.size(); ++i) {
        // Equal path text settles the match first, without comparing the files.
        if (std::strcmp(m_pics[i].m_szPath, path) == 0 || SysFileCompare(m_pics[i].m_szPath, path) == 1) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CSkinPicMgr::AddPath(const char* path)
{
    // The limit leaves room for the terminator in the 512-byte path fields. A path dropped here is
    // unknown to GetRef, which then answers 0.
    if (path == nullptr || path[0] == 0 || SysStrLen(path) >= 512) {
        return;
    }
    for (const _FilePathInfo_t& p : m_paths) {
        if (std::strcmp(p.path, path) == 0) {
            return;
        }
    }
    int idx = GetPicFilePathIdx(path);
    if (idx < 0) {
        CSkinPic pic;
        SysStrCpy(pic.m_szPath, sizeof(pic.m_szPath), path);
        char title[256];
        std::memset(title, 0, sizeof(title));
        SysPathGetTitle(path, title);
        // A file whose title is already a uuid keeps it, so the picture has the same identity when
        // the skin is written again. Other files get a new one.
        if (SysIsUuidStr(title) != 0) {
            SysStrToUuid(title, &pic.m_uuid);
        } else {
            SysUuidGenerate(&pic.m_uuid);
        }
        m_pics.push_back(pic);
        idx = static_cast<int>(m_pics.size()) - 1;
    }
    // Each distinct path gets its own entry even when it shares a picture, because GetRef searches
    // by path text. For now ref is an index into m_pics.
    _FilePathInfo_t entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.ref = idx;
    SysStrCpy(entry.path, sizeof(entry.path), path);
    m_paths.push_back(entry);
}

// Run this once per collected set, since it replaces the indexes in m_paths by offsets. Example:
// pictures of 100 and 50 bytes get offsets 8 and 8 + 20 + 100 = 128, the table ends at 198, and
// the largest record is 120.
void CSkinPicMgr::BuildCompileInfo()
{
    // Pictures that cannot be read leave the table; their paths get 0.
    std::vector<int> offsetOf(m_pics.size(), 0);
    std::vector<CSkinPic> kept;
    int64_t offset = 8;
    m_nMaxRecordSize = 0;
    for (size_t i = 0; i < m_pics.size(); ++i) {
        CSkinPic& pic = m_pics[i];
        // The limits keep a record's size and the table's end within a signed 32-bit number. A
        // picture left out does not advance offset, so the table has no gaps.
        if (!ReadFile(pic.m_szPath, pic.m_bytes) || pic.m_bytes.size() > 0x7FFFFFFFu - 20u ||
            offset + 20 + static_cast<int64_t>(pic.m_bytes.size()) > 0x7FFFFFFF) {
            SysLog("skin: picture %s cannot be read, left out\n", pic.m_szPath);
            continue;
        }
        pic.m_nSize = static_cast<uint32_t>(pic.m_bytes.size());
        pic.m_nOffset = static_cast<int32_t>(offset);
        offsetOf[i] = pic.m_nOffset;
        if (static_cast<int32_t>(pic.m_nSize + 20) > m_nMaxRecordSize) {
            m_nMaxRecordSize = static_cast<int32_t>(pic.m_nSize + 20);
        }
        offset += 20 + pic.m_nSize;
        kept.push_back(std::move(pic));
    }
    // The entries still hold positions in the old list, so offsetOf is sized and indexed by that
    // list and not by kept.
    for (_FilePathInfo_t& p : m_paths) {
        p.ref = (p.ref >= 0 && static_cast<size_t>(p.ref) < offsetOf.size()) ? offsetOf[static_cast<size_t>(p.ref)] : 0;
    }
    m_pics.swap(kept);
}

int32_t CSkinPicMgr::GetRef(const char* path) const
{
    if (path == nullptr || path[0] == 0) {
        return 0;
    }
    for (const _FilePathInfo_t& p : m_paths) {
        if (std::strcmp(p.path, path) == 0) {
            return p.ref;
        }
    }
    return 0;
}

// Uses the sizes set by BuildCompileInfo or Read; with no pictures the result is the 8-byte header
// alone.
int CSkinPicMgr::Size() const
{
    int64_t size = 8;
    for (const CSkinPic& pic : m_pics) {
        size += 20 + pic.m_nSize;
    }
    return static_cast<int>(size);
}

// The caller's buffer must hold Size() bytes. The picture bytes must still be in memory, so this
// cannot follow Restore, which drops them.
void CSkinPicMgr::Write(int32_t flag, uint8_t* buf) const
{
    SysBufWriteU32(flag, static_cast<uint32_t>(m_pics.size()), buf);
    SysBufWriteU32(flag, static_cast<uint32_t>(m_nMaxRecordSize), buf + 4);
    uint8_t* p = buf + 8;
    for (const CSkinPic& pic : m_pics) {
        SysBufWriteU32(flag, pic.m_nSize, p);
        SysBufWriteUuid(flag, &pic.m_uuid, p + 4);
        if (pic.m_nSize > 0) {
            std::memcpy(p + 20, pic.m_bytes.data(), pic.m_nSize);
        }
        p += 20 + pic.m_nSize;
    }
}

// Returns the number of bytes used, so a caller can find what follows the table. Pictures gather
// in a local list and are swapped in at the end, so a failure leaves no half-read list behind.
int CSkinPicMgr::Read(int32_t flag, const uint8_t* buf, int64_t len)
{
    Clear();
    if (len < 8) {
        return -1;
    }
    const uint32_t count = SysBufReadU32(buf, flag);
    if (count > kMaxPics) {
        return -1;
    }
    m_nMaxRecordSize = SysBufReadI32(buf + 4, flag);
    int64_t at = 8;
    std::vector<CSkinPic> pics;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 20 > len) {
            return -1;
        }
        CSkinPic pic;
        pic.m_nSize = SysBufReadU32(buf + at, flag);
        pic.m_uuid = SysBufReadUuid(buf + at + 4, flag);
        // Offsets are counted again from the position in the table, which makes them equal to the
        // references given out when it was built.
        pic.m_nOffset = static_cast<int32_t>(at);
        // The sum is done in 64 bits, so a huge stored size cannot wrap around and pass the check.
        if (at + 20 + static_cast<int64_t>(pic.m_nSize) > len) {
            return -1;
        }
        pic.m_bytes.assign(buf + at + 20, buf + at + 20 + pic.m_nSize);
        at += 20 + static_cast<int64_t>(pic.m_nSize);
        pics.push_back(std::move(pic));
    }
    m_pics.swap(pics);
    return static_cast<int>(at);
}

// The name is appended directly to base, so base must already end in a separator. Each picture is
// marked invalid first and becomes valid once its file is in place.
void CSkinPicMgr::Restore(const char* base)
{
    for (CSkinPic& pic : m_pics) {
        char name[33];
        std::memset(name, 0, sizeof(name));
        SysUuidToStr(&pic.m_uuid, name);
        std::memset(pic.m_szPath, 0, sizeof(pic.m_szPath));
        pic.m_iValid = 0;
        // 32 characters of uuid and 4 of ".png" must fit with the terminator: a base of 475
        // characters gives 511 and passes, 476 gives 512 and is refused.
        if (SysStrLen(base) + 32 + 4 >= 512) {
            pic.m_bytes.clear();
            continue;
        }
        char path[512];
        SysSprintf(path, "%s%s.png", base, name);
        // A missing file reports -1, which equals no stored size, so it is written as well.
        if (FileLength(path) != static_cast<int64_t>(pic.m_nSize)) {
            FILE* f = SysFOpen(path, "wb");
            bool ok = f != nullptr;
            if (ok && pic.m_nSize > 0) {
                ok = SysFWrite(pic.m_bytes.data(), static_cast<int32_t>(pic.m_nSize), f) ==
                     static_cast<int32_t>(pic.m_nSize);
            }
            // Closing can flush buffered data and fail at that point, so its result counts as part
            // of the write. A failed file is deleted so that no partial picture stays behind.
            if (f != nullptr && SysFClose(f) != 0) {
                ok = false;
            }
            if (!ok) {
                SysLog("skin: picture %s cannot be written\n", path);
                SysDeleteFile(path);
                pic.m_bytes.clear();
                continue;
            }
        }
        SysStrCpy(pic.m_szPath, sizeof(pic.m_szPath), path);
        pic.m_iValid = 1;
        pic.m_bytes.clear();
    }
}

void CSkinPicMgr::BuildPicFilePath(int32_t ref, char out[512]) const
{
    std::memset(out, 0, 512);
    if (ref == 0) {
        return;
    }
    for (const CSkinPic& pic : m_pics) {
        if (pic.m_nOffset == ref && pic.m_iValid != 0) {
            SysStrCpy(out, 512, pic.m_szPath);
            return;
        }
    }
}

} // namespace Obd2Core
