#pragma once
// A store of records keyed by a 32-bit id, spread over numbered sections of
// at most 128 records, each section in its own file "section<id>/mgr.db"
// below the folder of the index file. Only sections in use are in memory; a
// section unused for 180,001 ms or more is saved and dropped by MemoryClear.
// No lock of its own: the owner serialises every call.
//
// Saves clear a modified flag only after the write succeeded; a failed one is
// tried again by the next Save, and a section that could not be written stays
// in memory.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/foundation/TObjectContainer.h"
#include "core/foundation/TStructContainer.h"
#include "online/storage/StoBlobFile.h"
#include "online/storage/TStoDynaItemSectionInfo.h"
#include "online/storage/TStoDynaItemSectionsMgr.h"
#include "systemlib/system/systemapi.h"

template <class Record, class Key, class Tool>
class TStoDynaItemMgr {
public:
    using SectionsMgr = TStoDynaItemSectionsMgr<Record, Key, Tool>;
    using SectionInfo = TStoDynaItemSectionInfo<Record, Key, Tool>;
    static constexpr uint32_t kIdleMs = 180001;

    struct CTickCompare {
        static bool IsMatch(const uint32_t&, const int&) { return false; }
    };

    // indexPath: the index file; its folder is the store's base folder.
    explicit TStoDynaItemMgr(const char* indexPath) : m_index(indexPath)
    {
        std::memset(m_szBase, 0, sizeof(m_szBase));
        if (indexPath != nullptr && indexPath[0] != 0) {
            SysPathGetDir(indexPath, m_szBase);
        }
        m_index.Load();
    }
    ~TStoDynaItemMgr() { Save(); }
    TStoDynaItemMgr(const TStoDynaItemMgr&) = delete;
    TStoDynaItemMgr& operator=(const TStoDynaItemMgr&) = delete;

    SectionsMgr& Index() { return m_index; }

    // "<base>section<id>/"; 0, or -1 when it does not fit (out empty).
    int BuildSectionDirPath(uint32_t id, char* out512) const
    {
        out512[0] = 0;
        if (m_szBase[0] == 0) {
            return -1;
        }
        int n = std::snprintf(out512, 512, "%ssection%u/", m_szBase, id);
        if (n < 0 || n >= 512) {
            out512[0] = 0;
            return -1;
        }
        return 0;
    }

    int BuildSectionFilePath(uint32_t id, char* out512) const
    {
        if (BuildSectionDirPath(id, out512) != 0) {
            return -1;
        }
        return Join(out512, "mgr.db");
    }

    // The section folder of the key joined with a file name. -1 for an
    // unknown key or a path that does not fit (out empty).
    int BuildAssitFilePath(Key key, const char* name, char* out512) const
    {
        out512[0] = 0;
        int id = m_index.GetSectionIDByItemKey(key);
        if (id < 0 || name == nullptr || BuildSectionDirPath(static_cast<uint32_t>(id), out512) != 0) {
            return -1;
        }
        return Join(out512, name);
    }

    SectionInfo* GetSectionInfo(uint32_t id)
    {
        int idx = m_sections.FindIdxByKey(id);
        if (idx >= 0) {
            *m_ticks.GetItemPtrByIdx(idx) = SysGetTickCount();
            return m_sections.GetItemPtrByIdx(idx);
        }
        return LoadSection(id);
    }

    SectionInfo* LoadSection(uint32_t id)
    {
        SectionInfo* s = new SectionInfo(id);
        char path[512];
        if (BuildSectionFilePath(id, path) == 0) {
            std::vector<uint8_t> block;
            if (StoReadBlobFile(path, block) == 0 && s->Decode(block.data(), block.size()) == 0) {
                char dir[512];
                BuildSectionDirPath(id, dir);
                for (int i = 0; i < s->m_records.GetCount(); ++i) {
                    Tool::AfterLoad(*s->m_records.GetItemPtrByIdx(i), dir);
                }
            }
        }
        m_sections.InsertItem(m_sections.GetCount(), s);
        uint32_t now = SysGetTickCount();
        m_ticks.InsertItem(m_ticks.GetCount(), now);
        return s;
    }

    int SaveSection(SectionInfo* s)
    {
        if (s->m_nModified == 0) {
            return 0;
        }
        char path[512];
        if (BuildSectionFilePath(s->m_nId, path) != 0) {
            return -1;
        }
        std::vector<uint8_t> out;
        s->Encode(out);
        if (StoWriteBlobFile(path, out) != 0) {
            return -1;
        }
        s->m_nModified = 0;
        return 0;
    }

    // 0 all written; -1 something stays pending.
    int Save()
    {
        int r = 0;
        for (int i = 0; i < m_sections.GetCount(); ++i) {
            if (SaveSection(m_sections.GetItemPtrByIdx(i)) != 0) {
                r = -1;
            }
        }
        if (m_index.Save() != 0) {
            r = -1;
        }
        return r;
    }

    void MemoryClear()
    {
        Save();
        uint32_t now = SysGetTickCount();
        for (int i = 0; i < m_sections.GetCount();) {
            SectionInfo* s = m_sections.GetItemPtrByIdx(i);
            if (s->m_nModified == 0 && SysTickDiff(now, *m_ticks.GetItemPtrByIdx(i)) >= kIdleMs) {
                m_sections.RemoveItemByIdx(i, 0);
                m_ticks.RemoveItemByIdx(i);
            } else {
                ++i;
            }
        }
    }

    int IsSectionLoaded(uint32_t id) const { return m_sections.FindIdxByKey(id) >= 0 ? 1 : 0; }

    // 0; -1 when the key is already indexed (nothing stored; the record stays the caller's).
    int PushRecord(Key key, const Record& rec)
    {
        int id = m_index.PushItem(key);
        if (id < 0) {
            return -1;
        }
        SectionInfo* s = GetSectionInfo(static_cast<uint32_t>(id));
        s->m_records.InsertItem(s->m_records.GetCount(), rec);
        s->m_nModified = 1;
        return 0;
    }

    // The record at a position over all sections, oldest first; null outside.
    Record* GetRecordByIdx(int position)
    {
        if (position < 0) {
            return nullptr;
        }
        auto& entries = m_index.GetEntries();
        int before = 0;
        for (int i = 0; i < entries.GetCount(); ++i) {
            const auto* e = entries.GetItemPtrByIdx(i);
            if (position < before + e->count) {
                SectionInfo* s = GetSectionInfo(e->id);
                return s->m_records.GetItemPtrByIdx(position - before);
            }
            before += e->count;
        }
        return nullptr;
    }

    Record* GetRecordByKey(Key key)
    {
        auto& entries = m_index.GetEntries();
        const auto* e = entries.GetItemPtrByIdx(m_index.GetSectionIdxByItemKey(key));
        if (e == nullptr) {
            return nullptr;
        }
        SectionInfo* s = GetSectionInfo(e->id);
        Record* rec = s->m_records.GetItemPtrByIdx(e->FindItemIdx(key));
        // A damaged section may hold other records than its index says.
        return rec != nullptr && Tool::GetKey(*rec) == key ? rec : nullptr;
    }

    int UpdateRecord(Key key)
    {
        int id = m_index.GetSectionIDByItemKey(key);
        if (id < 0) {
            return -1;
        }
        GetSectionInfo(static_cast<uint32_t>(id))->m_nModified = 1;
        return 0;
    }

    // 1 deleted; -1 not indexed or its record is not in its section.
    int DelRecordByKey(Key key)
    {
        int id = m_index.RemoveItemByKey(key);
        if (id < 0) {
            return -1;
        }
        SectionInfo* s = GetSectionInfo(static_cast<uint32_t>(id));
        int idx = s->m_records.FindIdxByKey(key);
        Record* rec = s->m_records.GetItemPtrByIdx(idx);
        if (rec == nullptr) {
            return -1;
        }
        Tool::DeleteFiles(*rec);
        s->RemoveItemByIdx(idx);
        s->m_nModified = 1;
        return 1;
    }

    void DelAllRecords()
    {
        m_index.Clear();
        m_sections.Clear(0);
        m_ticks.Clear();
        Save();
        if (m_szBase[0] != 0) {
            SysDeleteDirTree(m_szBase);
        }
        // The index file is gone with the tree; an empty index needs no file.
    }

private:
    static int Join(char* out512, const char* name)
    {
        size_t a = std::strlen(out512);
        size_t b = std::strlen(name);
        if (a + b >= 512) {
            out512[0] = 0;
            return -1;
        }
        std::memcpy(out512 + a, name, b + 1);
        return 0;
    }

    char m_szBase[512];
    SectionsMgr m_index;
    Obd2Core::TObjectContainer<SectionInfo, uint32_t, SectionInfo> m_sections;
    Obd2Core::TStructContainer<uint32_t, int, CTickCompare> m_ticks;
};
