#pragma once
// Reads and writes one record of the binary record store (a head followed by
// one base-info block) on a path, an open file or a memory buffer. The tool
// holds no state: each operation builds a head and a base info of its own.
//
// Head: TBDSComHead, TBDSComHeadSimple, TBDSComUnitHead,
//       TBDSComUnitHeadWithPicAttr, or a class derived from one of them.
// BaseInfo: converts between the item and the bytes behind the head:
//     void Clear();
//     int  Size();                                        // bytes Write produces
//     int  Write(const char* base, uint8_t* buf);         // into Size() zeroed bytes;
//                                                         // returns the bytes written
//     int  Read(const char* base, const uint8_t* buf, int len);
//          // clears first; returns the bytes consumed (at most len), or a
//          // negative value when the bytes do not hold a valid block; never
//          // reads past len: counts, sizes and offsets inside are checked
//     ToItem(const char* base, Item& item);               // int or void; a
//     FromItem(const char* base, const Item& item);       // negative int fails
//   optional:
//     int  Write(const char* base, FILE* file);           // unbuffered write
//     int  Read(const char* base, FILE* file, int len);   // unbuffered read of
//                                                         // at most len bytes
//     int  BuildCompileInfo();                            // before writing
// The base folder is the folder against which file names inside the record
// are resolved ("%s%s"); a null base folder is handed on as "".
//
// Results: 0; -1 open for writing failed, a write failed, the safe-file check
// failed, or the record is truncated or malformed (a count, size or offset
// reaching past the end); -4 bad argument; -9 open for reading failed;
// -20 unsupported version (first word 2 or more). Nothing of a refused record
// reaches the item.
//
// Safe = 1: a path is read through SysSafeFileRead (the ".sto" copy when the
// file fails its ".crc" or its content is refused) and committed after
// writing. Reading a path then answers -9 only when neither the file nor its
// backup exists; any other failure (-1, -20) means the file is there but
// damaged, which a caller must not take for an empty list (IsDamaged).

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "systemlib/system/SysSafeRead.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Whether a path read failed on a file that is there (see Safe = 1 above).
inline bool BDSReadIsDamaged(int result)
{
    return result != 0 && result != -9 && result != -4;
}

template <class Head, class BaseInfo, class Item, int Safe>
class TBDSComDataTool {
    using HB = typename Head::HeadBase;

public:
    // Head size + base-info size for the item.
    static int GetSize(const Item& item)
    {
        Head head;
        BaseInfo info;
        if (Prepare(nullptr, head, info, item) != 0) {
            return -1;
        }
        HB& h = head;
        return h.GetHeadSize() + info.Size();
    }

    // The buffer holds GetSize(item) bytes. 0.
    static int Write(const char* base, uint8_t* buf, const Item& item)
    {
        if (buf == nullptr) {
            return -4;
        }
        return WriteToBuffer(Base(base), buf, -1, item);
    }

    // As above with the buffer's length: -4 when it is too small.
    static int Write(const char* base, uint8_t* buf, int len, const Item& item)
    {
        if (buf == nullptr || len < 0) {
            return -4;
        }
        return WriteToBuffer(Base(base), buf, len, item);
    }

    // Reads one record from len bytes.
    static int Read(const char* base, const uint8_t* buf, int len, Item& item)
    {
        if (buf == nullptr || len <= 0) {
            return -1;
        }
        const char* b = Base(base);
        Head head;
        HB& h = head;
        if (!h.IsSupport(buf, len)) {
            return -20;
        }
        int headLen = h.Read(b, buf, len);
        if (headLen < 0) {
            return -1;
        }
        uint64_t offset = h.GetBaseInfoOffset();
        uint64_t size = h.GetBaseInfoSize();
        if (offset < static_cast<uint64_t>(headLen) || offset + size > static_cast<uint64_t>(len)) {
            return -1;
        }
        BaseInfo info;
        int used = info.Read(b, buf + offset, static_cast<int>(size));
        if (used < 0 || static_cast<uint64_t>(used) > size) {
            return -1;
        }
        return Deliver(b, head, info, item);
    }

    // Writes the record at the file's position; buffered: in one write.
    static int Write(const char* base, FILE* file, const Item& item, int buffered)
    {
        if (file == nullptr) {
            return -4;
        }
        const char* b = Base(base);
        Head head;
        BaseInfo info;
        if (Prepare(b, head, info, item) != 0) {
            return -1;
        }
        HB& h = head;
        if (buffered == 0) {
            if constexpr (requires(BaseInfo& bi, FILE* f) {
                              { bi.Write(static_cast<const char*>(nullptr), f) } -> std::convertible_to<int>;
                          }) {
                int headLen = h.Write(b, file);
                if (headLen != h.GetHeadSize()) {
                    return -1;
                }
                int size = info.Size();
                return info.Write(b, file) == size ? 0 : -1;
            }
        }
        int total = h.GetHeadSize() + info.Size();
        uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(total > 0 ? total : 1)));
        if (buf == nullptr) {
            return -1;
        }
        int ret = Fill(b, head, info, buf);
        if (ret == 0 && SysFWrite(buf, total, file) != total) {
            ret = -1;
        }
        SysFree(buf);
        return ret;
    }

    // Reads the record at the file's position. The position is kept when the
    // version is refused; after success it stands behind the record.
    static int Read(const char* base, FILE* file, Item& item, int buffered)
    {
        if (file == nullptr) {
            return -4;
        }
        const char* b = Base(base);
        Head head;
        HB& h = head;
        if (!h.IsSupport(file)) {
            return -20;
        }
        int32_t start = SysFTell(file);
        if (start < 0 || SysFSeek(file, 0, 2) != 0) {
            return -1;
        }
        int32_t end = SysFTell(file);
        if (end < start || SysFSeek(file, start, 0) != 0) {
            return -1;
        }
        uint64_t remain = static_cast<uint64_t>(end - start);
        int headLen = h.Read(b, file);
        if (headLen < 0) {
            return -1;
        }
        uint64_t offset = h.GetBaseInfoOffset();
        uint64_t size = h.GetBaseInfoSize();
        if (offset < static_cast<uint64_t>(headLen) || offset + size > remain) {
            return -1;
        }
        int32_t infoPos = start + static_cast<int32_t>(offset);
        int isize = static_cast<int>(size);
        BaseInfo info;
        if (SysFSeek(file, infoPos, 0) != 0) {
            return -1;
        }
        int used = -1;
        bool done = false;
        if (buffered == 0) {
            if constexpr (requires(BaseInfo& bi, FILE* f) {
                              { bi.Read(static_cast<const char*>(nullptr), f, 0) } -> std::convertible_to<int>;
                          }) {
                used = info.Read(b, file, isize);
                done = true;
            }
        }
        if (!done) {
            uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(isize > 0 ? isize : 1)));
            if (buf == nullptr) {
                return -1;
            }
            if (SysFRead(buf, isize, file) == isize) {
                used = info.Read(b, buf, isize);
            }
            SysFree(buf);
        }
        if (used < 0 || used > isize) {
            return -1;
        }
        SysFSeek(file, infoPos + isize, 0);
        return Deliver(b, head, info, item);
    }

    // Opens the path "w+b" (creating missing folders), writes, closes and, in
    // safe mode, commits the checksum file and backup copy. A failed write is
    // not committed, so the backup of the last good save survives.
    static int Write(const char* base, const char* path, const Item& item, int buffered)
    {
        if (path == nullptr || path[0] == 0) {
            return -4;
        }
        FILE* file = SysFOpen(path, "w+b");
        if (file == nullptr) {
            return -1;
        }
        int ret = Write(base, file, item, buffered);
        if (SysFClose(file) != 0) {
            ret = -1;
        }
        if (ret != 0) {
            return -1;
        }
        if (Safe != 0 && SysSafeFileCommit(path) != 1) {
            return -1;
        }
        return 0;
    }

    static int Read(const char* base, const char* path, Item& item, int buffered)
    {
        if constexpr (Safe != 0) {
            if (path == nullptr || path[0] == 0) {
                return -4;
            }
            SafeRead ctx{base, &item, buffered};
            return static_cast<int>(SysSafeFileRead(path, &SafeRead::Parse, &ctx));
        }
        FILE* file = nullptr;
        int ret = OpenForRead(path, file);
        if (ret != 0) {
            return ret;
        }
        ret = Read(base, file, item, buffered);
        SysFClose(file);
        return ret;
    }

    // Reads only the head and hands its fields to the item.
    static int ReadHead(const char* base, FILE* file, Item& item)
    {
        if (file == nullptr) {
            return -4;
        }
        const char* b = Base(base);
        Head head;
        HB& h = head;
        if (!h.IsSupport(file)) {
            return -20;
        }
        if (h.Read(b, file) < 0) {
            return -1;
        }
        int r = h.ToItem(b, item);
        return r < 0 ? r : 0;
    }

    static int ReadHead(const char* base, const char* path, Item& item)
    {
        FILE* file = nullptr;
        int ret = OpenForRead(path, file);
        if (ret != 0) {
            return ret;
        }
        ret = ReadHead(base, file, item);
        SysFClose(file);
        return ret;
    }

private:
    static const char* Base(const char* base) { return base != nullptr ? base : ""; }

    // One copy of a safe file through the ordinary file read.
    struct SafeRead {
        const char* base;
        Item* item;
        int buffered;
        static int32_t Parse(FILE* file, void* ctx)
        {
            SafeRead* self = static_cast<SafeRead*>(ctx);
            return Read(self->base, file, *self->item, self->buffered);
        }
    };

    static int OpenForRead(const char* path, FILE*& file)
    {
        if (path == nullptr || path[0] == 0) {
            return -4;
        }
        if (Safe != 0 && SysSafeFileCheck(path, 1) != 1) {
            return -1;
        }
        file = SysFOpen(path, "rb");
        return file != nullptr ? 0 : -9;
    }

    // FromItem on head and base info, BuildCompileInfo, SetBaseInfo.
    static int Prepare(const char* b, Head& head, BaseInfo& info, const Item& item)
    {
        b = Base(b);
        HB& h = head;
        if (h.FromItem(b, item) < 0) {
            return -1;
        }
        if constexpr (std::is_void_v<decltype(info.FromItem(b, item))>) {
            info.FromItem(b, item);
        } else {
            if (info.FromItem(b, item) < 0) {
                return -1;
            }
        }
        if constexpr (requires(BaseInfo& bi) { bi.BuildCompileInfo(); }) {
            info.BuildCompileInfo();
        }
        int size = info.Size();
        if (size < 0) {
            return -1;
        }
        h.SetBaseInfo(size);
        return 0;
    }

    // Head at 0, base info at the head's offset, into zeroed bytes.
    static int Fill(const char* b, Head& head, BaseInfo& info, uint8_t* buf)
    {
        HB& h = head;
        int headSize = h.GetHeadSize();
        int size = info.Size();
        SysMemSet(buf, 0, static_cast<size_t>(headSize + size));
        if (h.Write(b, buf) != headSize) {
            return -1;
        }
        if (info.Write(b, buf + h.GetBaseInfoOffset()) != size) {
            return -1;
        }
        return 0;
    }

    static int WriteToBuffer(const char* b, uint8_t* buf, int len, const Item& item)
    {
        Head head;
        BaseInfo info;
        if (Prepare(b, head, info, item) != 0) {
            return -1;
        }
        HB& h = head;
        if (len >= 0 && h.GetHeadSize() + info.Size() > len) {
            return -4;
        }
        return Fill(b, head, info, buf);
    }

    static int Deliver(const char* b, Head& head, BaseInfo& info, Item& item)
    {
        HB& h = head;
        int r = h.ToItem(b, item);
        if (r < 0) {
            return r;
        }
        if constexpr (std::is_void_v<decltype(info.ToItem(b, item))>) {
            info.ToItem(b, item);
        } else {
            r = info.ToItem(b, item);
            if (r < 0) {
                return r;
            }
        }
        return 0;
    }
};

} // namespace Obd2Core
