#pragma once
// The index of a sectioned item store: per section its id, the keys it holds
// (at most 128, in the order of adding), a read flag per key and the time of
// the last key added. Keys are only ever added to the last section; sections
// that lose keys are not refilled and stay in the index, also when empty.
//
// File: the safe record store's head, then u32 n and n entries of 1036 bytes
// (host order, little-endian on the target). A count or an entry whose key
// count lies outside 0..128 refuses the whole file (-20): the index is empty.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/foundation/TStructContainer.h"
#include "online/storage/StoBlobFile.h"
#include "systemlib/system/systemapi.h"

template <class Record, class Key, class Tool>
class TStoDynaItemSectionsMgr {
    static_assert(sizeof(Key) == 4, "keys are 32-bit words in the index file");

public:
    static constexpr int kMaxItems = 128;

    struct tagSectionInfo_t {
        uint32_t id;
        int32_t count;
        uint32_t time;
        uint32_t flags[kMaxItems];
        Key keys[kMaxItems];

        static bool IsMatch(const tagSectionInfo_t& item, const uint32_t& key) { return item.id == key; }
        int FindItemIdx(Key key) const
        {
            for (int i = 0; i < count; ++i) {
                if (keys[i] == key) {
                    return i;
                }
            }
            return -1;
        }
        bool HasItem(Key key) const { return FindItemIdx(key) >= 0; }
        int PushItem(Key key)
        {
            if (count < 0 || count >= kMaxItems) {
                return -1;
            }
            keys[count] = key;
            flags[count] &= ~1u;
            ++count;
            time = static_cast<uint32_t>(SysGetTime());
            return 0;
        }
        int RemoveItemByKey(Key key)
        {
            int i = FindItemIdx(key);
            if (i < 0) {
                return -1;
            }
            for (int j = i; j + 1 < count; ++j) {
                keys[j] = keys[j + 1];
                flags[j] = flags[j + 1];
            }
            keys[count - 1] = 0;
            flags[count - 1] = 0;
            --count;
            return 0;
        }
        // 1 when the bit was clear and is now set, 0 when it was set, -1 unknown key.
        int SetReadedItemByKey(Key key)
        {
            int i = FindItemIdx(key);
            if (i < 0) {
                return -1;
            }
            if ((flags[i] & 1u) != 0) {
                return 0;
            }
            flags[i] |= 1u;
            return 1;
        }
    };
    static_assert(sizeof(tagSectionInfo_t) == 1036);

    using Entries = Obd2Core::TStructContainer<tagSectionInfo_t, uint32_t, tagSectionInfo_t>;

    explicit TStoDynaItemSectionsMgr(const char* path)
    {
        std::memset(m_szPath, 0, sizeof(m_szPath));
        if (path != nullptr && std::strlen(path) < sizeof(m_szPath)) {
            std::strcpy(m_szPath, path);
        }
    }

    // Reads the index file; any failure leaves it empty. The read's answer.
    int Load()
    {
        m_entries.Clear();
        m_nModified = 0;
        std::vector<uint8_t> block;
        int r = StoReadBlobFile(m_szPath, block);
        if (r == 0) {
            r = Decode(block.data(), block.size(), m_entries);
        }
        return r;
    }

    // Writes the index when modified; the flag is cleared only after a
    // successful write. 0; -1 failed (still modified).
    int Save()
    {
        if (m_nModified == 0) {
            return 0;
        }
        std::vector<uint8_t> out;
        Encode(m_entries, out);
        if (StoWriteBlobFile(m_szPath, out) != 0) {
            return -1;
        }
        m_nModified = 0;
        return 0;
    }

    static void Encode(const Entries& entries, std::vector<uint8_t>& out)
    {
        out.clear();
        StoPutU32(out, static_cast<uint32_t>(entries.GetCount()));
        for (int i = 0; i < entries.GetCount(); ++i) {
            StoPut(out, entries.GetItemPtrByIdx(i), sizeof(tagSectionInfo_t));
        }
    }

    static int Decode(const uint8_t* buf, size_t len, Entries& entries)
    {
        entries.Clear();
        StoReader r(buf, len);
        uint32_t n = r.U32();
        if (!r.ok || n > r.Left() / sizeof(tagSectionInfo_t)) {
            return -20;
        }
        for (uint32_t i = 0; i < n; ++i) {
            tagSectionInfo_t e;
            r.Get(&e, sizeof(e));
            if (e.count < 0 || e.count > kMaxItems) {
                entries.Clear();
                return -20;
            }
            entries.InsertItem(entries.GetCount(), e);
        }
        return 0;
    }

    int PushItem(Key key)
    {
        if (GetSectionIdxByItemKey(key) >= 0) {
            return -1;
        }
        tagSectionInfo_t* last = m_entries.GetItemPtrByIdx(m_entries.GetCount() - 1);
        if (last == nullptr || last->count >= kMaxItems) {
            tagSectionInfo_t e;
            std::memset(&e, 0, sizeof(e));
            e.id = last != nullptr ? last->id + 1 : 1;
            if (m_entries.InsertItem(m_entries.GetCount(), e) != 0) {
                return -1;
            }
            last = m_entries.GetItemPtrByIdx(m_entries.GetCount() - 1);
        }
        last->PushItem(key);
        m_nModified = 1;
        return static_cast<int>(last->id);
    }

    int RemoveItemByKey(Key key)
    {
        tagSectionInfo_t* e = m_entries.GetItemPtrByIdx(GetSectionIdxByItemKey(key));
        if (e == nullptr) {
            return -1;
        }
        e->RemoveItemByKey(key);
        m_nModified = 1;
        return static_cast<int>(e->id);
    }

    int GetSectionIdxByItemKey(Key key) const
    {
        for (int i = 0; i < m_entries.GetCount(); ++i) {
            if (m_entries.GetItemPtrByIdx(i)->HasItem(key)) {
                return i;
            }
        }
        return -1;
    }

    int GetSectionIDByItemKey(Key key) const
    {
        const tagSectionInfo_t* e = m_entries.GetItemPtrByIdx(GetSectionIdxByItemKey(key));
        return e != nullptr ? static_cast<int>(e->id) : -1;
    }

    void SetReadedItemByKey(Key key)
    {
        tagSectionInfo_t* e = m_entries.GetItemPtrByIdx(GetSectionIdxByItemKey(key));
        if (e != nullptr && e->SetReadedItemByKey(key) == 1) {
            m_nModified = 1;
        }
    }

    int IsUnReadItemByKey(Key key) const
    {
        const tagSectionInfo_t* e = m_entries.GetItemPtrByIdx(GetSectionIdxByItemKey(key));
        if (e == nullptr) {
            return 0;
        }
        return (e->flags[e->FindItemIdx(key)] & 1u) == 0 ? 1 : 0;
    }

    int GetUnReadedItemCnt() const
    {
        int n = 0;
        for (int i = 0; i < m_entries.GetCount(); ++i) {
            const tagSectionInfo_t* e = m_entries.GetItemPtrByIdx(i);
            for (int j = 0; j < e->count; ++j) {
                n += (e->flags[j] & 1u) == 0 ? 1 : 0;
            }
        }
        return n;
    }

    int GetItemCnt() const
    {
        int n = 0;
        for (int i = 0; i < m_entries.GetCount(); ++i) {
            n += m_entries.GetItemPtrByIdx(i)->count;
        }
        return n;
    }

    void Clear()
    {
        m_entries.Clear();
        m_nModified = 1;
    }

    const char* GetPath() const { return m_szPath; }
    Entries& GetEntries() { return m_entries; }
    int IsModified() const { return m_nModified; }

private:
    int m_nModified = 0;
    char m_szPath[512];
    Entries m_entries;
};
