/*
 * Parses a pack from front to back, writes its embedded files to disk on the way, and then passes
 * their paths to a COLPackDataInfo. Both Read overloads wrap their input in a source class with
 * the same members, so one templated parser serves memory and file alike. Read has to come before
 * ToItem, which only hands over what the last Read collected. A fault in the pack stops the parse,
 * while a target that cannot be written is only counted.
 */
#include "online/core/device/COLPackDataInfoBDBaseInfo.h"

#include <cstring>
#include <memory>
#include <new>

#include "online/core/device/OLPackEntryPath.h"
#include "systemlib/system/systemapi.h"

namespace {

constexpr int32_t kLittleEndian = 0;

// Bytes of the pack held in memory.
class CBufferSource {
public:
    // Read refuses a negative len beforehand; the cast would turn it into a huge length.
    CBufferSource(const uint8_t* buf, int len) : m_pBuf(buf), m_uiLen(static_cast<uint64_t>(len)) {}

    uint64_t Remaining() const { return m_uiLen - m_uiPos; }
    uint64_t Consumed() const { return m_uiPos; }

    int Take(void* dst, uint32_t n)
    {
        // Compared with the bytes left instead of adding n to the position: the position never
        // passes the length, so the subtraction cannot wrap.
        if (n > Remaining()) {
            return -1;
        }
        std::memcpy(dst, m_pBuf + m_uiPos, n);
        m_uiPos += n;
        return 0;
    }

    int Skip(uint32_t n)
    {
        if (n > Remaining()) {
            return -1;
        }
        m_uiPos += n;
        return 0;
    }

    // 0; -1 the source ran short; -2 the target took fewer bytes (the source
    // bytes are consumed all the same).
    int CopyTo(FILE* out, uint32_t n)
    {
        if (n > Remaining()) {
            return -1;
        }
        int ret = 0;
        uint32_t done = 0;
        while (done < n) {
            // Goes in pieces of at most 131,072 bytes: 300,000 bytes are written as 131,072,
            // 131,072 and 37,856. After a failed write the loop runs on without writing.
            uint32_t piece = n - done;
            if (piece > static_cast<uint32_t>(COLPackDataInfoBDBaseInfo::kCopyBufferSize)) {
                piece = COLPackDataInfoBDBaseInfo::kCopyBufferSize;
            }
            if (ret == 0 && SysFWrite(m_pBuf + m_uiPos + done, static_cast<int32_t>(piece), out) !=
                                static_cast<int32_t>(piece)) {
                ret = -2;
            }
            done += piece;
        }
        m_uiPos += n;
        return ret;
    }

private:
    const uint8_t* m_pBuf;
    uint64_t m_uiLen;
    uint64_t m_uiPos = 0;
};

// Bytes of the pack in a file, from its position on, len of them at most.
class CFileSource {
public:
    // Positions count from where the file stands now, not from its beginning, so the caller must
    // have placed it at the first byte to parse.
    CFileSource(FILE* file, int len) : m_pFile(file), m_uiLen(static_cast<uint64_t>(len)) {}

    uint64_t Remaining() const { return m_uiLen - m_uiPos; }
    uint64_t Consumed() const { return m_uiPos; }

    int Take(void* dst, uint32_t n)
    {
        if (n > Remaining() || SysFRead(dst, static_cast<int32_t>(n), m_pFile) != static_cast<int32_t>(n)) {
            return -1;
        }
        m_uiPos += n;
        return 0;
    }

    int Skip(uint32_t n)
    {
        // The length came in as an int, so an n that passes the first test also fits an int32_t
        // and cannot turn negative in the cast.
        if (n > Remaining() || SysFSeek(m_pFile, static_cast<int32_t>(n), 1) != 0) {
            return -1;
        }
        m_uiPos += n;
        return 0;
    }

    int CopyTo(FILE* out, uint32_t n)
    {
        if (n > Remaining()) {
            return -1;
        }
        if (!m_pBuffer) {
            // Made only when something has to be extracted; a pack whose targets all exist needs
            // no buffer. A failed allocation ends the parse with -1 and throws nothing.
            m_pBuffer.reset(new (std::nothrow) uint8_t[COLPackDataInfoBDBaseInfo::kCopyBufferSize]);
            if (!m_pBuffer) {
                return -1;
            }
        }
        int ret = 0;
        uint32_t done = 0;
        while (done < n) {
            uint32_t piece = n - done;
            if (piece > static_cast<uint32_t>(COLPackDataInfoBDBaseInfo::kCopyBufferSize)) {
                piece = COLPackDataInfoBDBaseInfo::kCopyBufferSize;
            }
            const int32_t want = static_cast<int32_t>(piece);
            if (SysFRead(m_pBuffer.get(), want, m_pFile) != want) {
                m_uiPos += done;
                return -1;
            }
            // After a failed write the reading goes on, so the file ends up at the next entry and
            // the parse can continue with it.
            if (ret == 0 && SysFWrite(m_pBuffer.get(), want, out) != want) {
                ret = -2;
            }
            done += piece;
        }
        m_uiPos += n;
        return ret;
    }

private:
    FILE* m_pFile;
    uint64_t m_uiLen;
    uint64_t m_uiPos = 0;
    std::unique_ptr<uint8_t[]> m_pBuffer;  // the one copy buffer, made at the first copy
};

} // namespace

void COLPackDataInfoBDBaseInfo::Clear()
{
    m_uiVersion = 0;
    std::memset(m_files, 0, sizeof(m_files));
    for (auto& list : m_lists) {
        list.clear();
    }
    m_nUnwritten = 0;
}

// Answers -1 only when the parse cannot go on. An entry that could not be written still gives 0
// and keeps its target path in out, so the entries after it hold their places in the list.
template <class Source>
int COLPackDataInfoBDBaseInfo::ReadEntry(const char* base, Source& src, tagOLFilePath_t& out)
{
    std::memset(&out, 0, sizeof(out));
    char name[OL_PACK_ENTRY_NAME_SIZE];
    uint8_t word[4];
    if (src.Take(name, sizeof(name)) != 0 || src.Take(word, 4) != 0) {
        return -1;
    }
    const uint32_t size = SysBufReadU32(word, kLittleEndian);
    // Size and name are both checked before the target is opened, so a bad entry creates no file.
    // A size of 5,000 with 4,000 bytes left is refused here.
    if (size > src.Remaining() || OLPackEntryPath(base, name, out.path) != 0) {
        return -1;
    }
    FILE* file = SysFOpen(out.path, "rb");
    if (file != nullptr) {
        // An extracted file is never compared or rewritten: only a reinstall
        // of the whole pack folder renews it.
        SysFClose(file);
        return src.Skip(size);
    }
    file = SysFOpen(out.path, "w+b");
    if (file == nullptr) {
        // The entry's bytes must still be skipped, or the next entry's name would be read out of
        // this one's content.
        ++m_nUnwritten;
        return src.Skip(size);
    }
    const int copied = src.CopyTo(file, size);
    const int closed = SysFClose(file);
    // The close counts as well, since buffered bytes may reach the disk only then.
    if (copied != 0 || closed != 0) {
        // A partial file would pass for an extracted one at the next start.
        SysDeleteFile(out.path);
        // With -1 the source itself failed and its position is no longer usable, so the pack is
        // given up. A failed write or close leaves the source at the next entry and is only
        // counted.
        if (copied == -1) {
            return -1;
        }
        ++m_nUnwritten;
    }
    return 0;
}

template <class Source>
int COLPackDataInfoBDBaseInfo::ReadFrom(const char* base, Source& src)
{
    Clear();
    uint8_t word[4];
    if (src.Take(word, 4) != 0) {
        return -1;
    }
    m_uiVersion = SysBufReadU32(word, kLittleEndian);
    for (tagOLFilePath_t& file : m_files) {
        if (ReadEntry(base, src, file) != 0) {
            return -1;
        }
    }
    for (auto& list : m_lists) {
        if (src.Take(word, 4) != 0) {
            return -1;
        }
        const uint32_t count = SysBufReadU32(word, kLittleEndian);
        // Each entry takes at least its 260-byte head, which bounds the count before the loop
        // starts. With 1,000 bytes left at most 3 entries fit, so a count of 4 is refused.
        if (count > src.Remaining() / kEntryHeadSize) {
            return -1;
        }
        for (uint32_t i = 0; i < count; ++i) {
            tagOLFilePath_t entry;
            if (ReadEntry(base, src, entry) != 0) {
                return -1;
            }
            list.push_back(entry);
        }
    }
    // Cannot exceed the int length passed to Read, so the cast is exact. Bytes after the last list
    // are not an error here.
    return static_cast<int>(src.Consumed());
}

int COLPackDataInfoBDBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    if (buf == nullptr || len < 0) {
        return -1;
    }
    CBufferSource src(buf, len);
    return ReadFrom(base, src);
}

int COLPackDataInfoBDBaseInfo::Read(const char* base, FILE* file, int len)
{
    if (file == nullptr || len < 0) {
        return -1;
    }
    CFileSource src(file, len);
    return ReadFrom(base, src);
}

int COLPackDataInfoBDBaseInfo::ToItem(const char* base, COLPackDataInfo& item)
{
    (void)base;
    item.Clear();
    item.SetVersion(m_uiVersion);
    if (item.SetConfigFile(m_files[0].path) != 0 || item.SetDefUserFile(m_files[1].path) != 0 ||
        item.SetVehicleTypeFile(m_files[2].path) != 0) {
        return -1;
    }
    // The lists are matched by index alone, so their order in the pack must stay that of ListKind.
    for (int list = 0; list < COLPackDataInfo::LIST_COUNT; ++list) {
        for (const tagOLFilePath_t& entry : m_lists[list]) {
            if (item.AddListFile(list, entry.path) != 0) {
                // Empties the item again, so that no partly filled lists are left in it.
                item.Clear();
                return -1;
            }
        }
    }
    // Has to follow the Clear above, which sets the count back to 0.
    item.SetUnwrittenCount(m_nUnwritten);
    return 0;
}
