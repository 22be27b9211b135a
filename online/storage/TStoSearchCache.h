#pragma once
// One search cache of a storage controller: the TStoSearchInfo, whether it is
// in memory, and the tick of its last use. The controller holds its own mutex
// around every call.
//
// In memory a cache is loaded from its file on first use and dropped when it
// has not been used for more than kIdleMs (wrap-safe tick difference); the
// next use loads it again. Store replaces it and writes the file.
//
// Loading answers 0; -4 no path; -1 the safe-file check failed (no valid file
// and no valid backup) or the record is damaged; -9 the file cannot be opened;
// -20 the version word is 2 or more, or the head's size or the item count
// promises more bytes than the file holds. Whatever the answer, a refused file
// leaves the cache empty.
#include <cstdint>
#include <cstring>

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/foundation/TStructContainer.h"
#include "online/storage/TSearchInfoBDBaseInfo.h"
#include "online/storage/TStoSearchInfo.h"
#include "systemlib/system/systemapi.h"

template <class Param, class Item>
class TStoSearchCache {
public:
    static constexpr uint32_t kIdleMs = 120000;
    using Container = Obd2Core::TStructContainer<Item, _taguuid_t, Item>;
    using Info = TStoSearchInfo<Param, Item, _taguuid_t, Container>;
    using BaseInfo = TSearchInfoBDBaseInfo<Info, Param, Item, Container>;
    using Head = Obd2Core::TBDSComHead<Info, 1, 1, 0>;
    using Tool = Obd2Core::TBDSComDataTool<Head, BaseInfo, Info, 1>;

    // Checks the bytes of a cache file and parses them into info (cleared
    // first, left empty on a refusal). Results as for loading.
    static int Parse(const uint8_t* buf, int len, Info& info)
    {
        info.Clear();
        if (buf == nullptr || len < 4) {
            return -1;
        }
        uint32_t version = 0;
        std::memcpy(&version, buf, 4);
        if (version >= 2) {
            return -20;
        }
        if (len < 16) {
            return -1;
        }
        uint32_t offset = 0;
        uint32_t size = 0;
        std::memcpy(&offset, buf + 8, 4);
        std::memcpy(&size, buf + 12, 4);
        if (offset < 16 || static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(len) ||
            size < static_cast<uint32_t>(BaseInfo::kFixedSize)) {
            return -20;
        }
        int32_t count = 0;
        std::memcpy(&count, buf + offset + sizeof(Param) + 4, 4);
        if (count < 0 || static_cast<uint64_t>(count) > (size - BaseInfo::kFixedSize) / sizeof(Item)) {
            return -20;
        }
        int r = Tool::Read(nullptr, buf, len, info);
        if (r != 0) {
            info.Clear();
        }
        return r;
    }

    // Reads the file (after the safe-file check and restore) into info.
    static int LoadFile(const char* path, Info& info)
    {
        info.Clear();
        if (path == nullptr || path[0] == 0) {
            return -4;
        }
        if (SysSafeFileCheck(path, 1) != 1) {
            return -1;
        }
        FILE* f = SysFOpen(path, "rb");
        if (f == nullptr) {
            return -9;
        }
        int32_t len = -1;
        if (SysFSeek(f, 0, 2) == 0) {
            len = SysFTell(f);
        }
        if (len < 0 || SysFSeek(f, 0, 0) != 0) {
            SysFClose(f);
            return -1;
        }
        uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(len > 0 ? len : 1)));
        if (buf == nullptr) {
            SysFClose(f);
            return -1;
        }
        int r = SysFRead(buf, len, f) == len ? Parse(buf, len, info) : -1;
        SysFree(buf);
        SysFClose(f);
        return r;
    }

    // One buffer, one write, then the ".crc" and ".sto" companions.
    static int SaveFile(const char* path, const Info& info) { return Tool::Write(nullptr, path, info, 1); }

    TStoSearchCache() = default;
    TStoSearchCache(const TStoSearchCache&) = delete;
    TStoSearchCache& operator=(const TStoSearchCache&) = delete;

    // First step of every read: loads from the file when not in memory (a null
    // path, which a builder refused, loads nothing), then marks the use.
    // The load's answer, or 0 when it was in memory.
    int Use(const char* path)
    {
        int r = 0;
        if (!m_bLoaded) {
            r = path != nullptr ? LoadFile(path, m_info) : -4;
            m_bLoaded = true;
        }
        m_nLastUse = SysGetTickCount();
        return r;
    }

    // Use, and when this use loaded the file, fix(item) on every item read
    // from it: what the file holds is outside input (its stored paths above all).
    template <class Fix>
    int Use(const char* path, Fix fix)
    {
        const bool loading = !m_bLoaded;
        int r = Use(path);
        if (loading) {
            for (int i = 0; i < m_info.m_pItems->GetCount(); ++i) {
                fix(*m_info.m_pItems->GetItemPtrByIdx(i));
            }
        }
        return r;
    }

    // Drops the in-memory copy after more than kIdleMs without use.
    void Tick()
    {
        if (m_bLoaded && SysTickDiff(SysGetTickCount(), m_nLastUse) > kIdleMs) {
            m_info.Clear();
            m_bLoaded = false;
        }
    }

    // Replaces the cache with a new search (the container is taken over), in memory.
    void Replace(const Param& param, int32_t searchTime, Container* items)
    {
        m_info.Clear();
        m_info.SetItems(items);
        std::memcpy(static_cast<void*>(&m_info.m_param), &param, sizeof(Param));
        m_info.m_nSearchTime = searchTime;
        m_bLoaded = true;
        m_nLastUse = SysGetTickCount();
    }

    // Stores a finished search: empties the cache folder (skipped when its path
    // was refused: null), builds count items with fill(index, item, dir), each
    // zeroed first, replaces the cache in memory and writes the file (skipped
    // for a null path). fill copies the item's files into dir itself.
    template <class Fill>
    void Store(const char* dir, const char* file, const Param& param, int32_t searchTime, int count, Fill fill)
    {
        if (dir != nullptr && dir[0] != 0) {
            SysDeleteDirTree(dir);
        }
        Container* items = new Container();
        for (int i = 0; i < count; ++i) {
            Item item;
            std::memset(static_cast<void*>(&item), 0, sizeof(Item));
            fill(i, item, dir);
            items->InsertItem(items->GetCount(), item);
        }
        Replace(param, searchTime, items);
        if (file != nullptr && file[0] != 0) {
            Save(file);
        }
    }

    int Save(const char* path) const { return path != nullptr ? SaveFile(path, m_info) : -4; }

    int IsLoaded() const { return m_bLoaded ? 1 : 0; }
    int HasRet() const { return m_info.m_nSearchTime != 0 ? 1 : 0; }
    int Count() const { return m_info.m_pItems->GetCount(); }
    const Param& GetParam() const { return m_info.m_param; }
    int32_t GetSearchTime() const { return m_info.m_nSearchTime; }
    const Item* At(int index) const { return m_info.m_pItems->GetItemPtrByIdx(index); }
    const Item* ById(const _taguuid_t* id) const
    {
        return id != nullptr ? m_info.m_pItems->GetItemPtrByIdx(m_info.m_pItems->FindIdxByKey(*id)) : nullptr;
    }

private:
    Info m_info;
    bool m_bLoaded = false;
    uint32_t m_nLastUse = 0;
};
