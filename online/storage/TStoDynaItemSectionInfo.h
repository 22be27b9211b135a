#pragma once
// One loaded section of a sectioned item store: its records in the order of
// its keys in the index. Owned arrays inside the records are freed through
// the record tool. File "section<id>/mgr.db": the safe record store's head,
// then u32 n (at most 128) and n records in the tool's form.
#include <cstdint>
#include <vector>

#include "core/foundation/TStructContainer.h"
#include "online/storage/StoBlobFile.h"

template <class Record, class Key, class Tool>
class TStoDynaItemSectionInfo {
public:
    using Records = Obd2Core::TStructContainer<Record, Key, Record>;
    static constexpr uint32_t kMaxRecords = 128;

    explicit TStoDynaItemSectionInfo(uint32_t id) : m_nId(id) {}
    virtual ~TStoDynaItemSectionInfo() { Clear(); }
    TStoDynaItemSectionInfo(const TStoDynaItemSectionInfo&) = delete;
    TStoDynaItemSectionInfo& operator=(const TStoDynaItemSectionInfo&) = delete;

    static bool IsMatch(TStoDynaItemSectionInfo* const& item, const uint32_t& id) { return item->m_nId == id; }

    void Clear()
    {
        for (int i = 0; i < m_records.GetCount(); ++i) {
            Tool::Free(*m_records.GetItemPtrByIdx(i));
        }
        m_records.Clear();
    }

    // Frees and removes the record; its files are the caller's.
    int RemoveItemByIdx(int index)
    {
        Record* rec = m_records.GetItemPtrByIdx(index);
        if (rec == nullptr) {
            return -4;
        }
        Tool::Free(*rec);
        m_records.RemoveItemByIdx(index);
        return 0;
    }

    int RemoveItemByKey(Key key) { return RemoveItemByIdx(m_records.FindIdxByKey(key)); }

    void Encode(std::vector<uint8_t>& out) const
    {
        out.clear();
        StoPutU32(out, static_cast<uint32_t>(m_records.GetCount()));
        for (int i = 0; i < m_records.GetCount(); ++i) {
            Tool::Write(*m_records.GetItemPtrByIdx(i), out);
        }
    }

    // 0; -20 a count above 128 or a record reaching past the block (nothing kept).
    int Decode(const uint8_t* buf, size_t len)
    {
        Clear();
        StoReader r(buf, len);
        uint32_t n = r.U32();
        if (!r.ok || n > kMaxRecords) {
            return -20;
        }
        for (uint32_t i = 0; i < n; ++i) {
            Record rec;
            if (!Tool::Read(r, rec)) {
                Clear();
                return -20;
            }
            if (m_records.InsertItem(m_records.GetCount(), rec) != 0) {
                Tool::Free(rec);
                Clear();
                return -20;
            }
        }
        return 0;
    }

    uint32_t m_nId;
    int m_nModified = 0;
    Records m_records;
};
