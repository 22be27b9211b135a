#pragma once
// The base-info block of a diagnosis trace unit, the same in its unit file
// (Order 0, host byte order) and its sync buffer (Order 1, little-endian):
//    0 i32 item count n
//    4 n x u32 item ids
//    4+4n n x u32 attribute words
//    4+8n the begin tree, then the end tree (CDTUnitCond)
// Size 4 + 8n + size(begin) + size(end); every leaf counts 28 bytes, so a
// block with 12-byte leaves ends in zeros.
//
// Units reach this reader from other users through the cloud: counts are
// checked against the bytes present and trees are bounded in depth, nodes and
// leaves (CDTUnitCond). A block that does not hold together is refused as
// unsupported (-20): the record tool turns a failed block read into -1, so
// Read notes the refusal and ToItem answers it, which the tool passes on.

#include <cstdint>
#include <vector>

#include "core/diagnosis/CDTUnitCond.h"
#include "core/diagnosis/CDTUnitInfo.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TDTBDUnitBaseInfo {
public:
    void Clear()
    {
        m_ids.clear();
        m_attrs.clear();
        m_begin.Clear();
        m_end.Clear();
        m_iRefused = 0;
    }

    int Size() const
    {
        const int64_t total = 4 + 8 * static_cast<int64_t>(m_ids.size()) + m_begin.Size() + m_end.Size();
        return total > INT32_MAX ? -1 : static_cast<int>(total);
    }

    // Into Size() zeroed bytes; answers Size() (12-byte leaves leave zeros).
    int Write(const char*, uint8_t* buf) const
    {
        const int32_t f = GetByteOrderFlag(Order);
        const size_t n = m_ids.size();
        SysBufWriteI32(f, static_cast<int32_t>(n), buf);
        uint8_t* p = buf + 4;
        for (size_t i = 0; i < n; ++i, p += 4) {
            SysBufWriteU32(f, static_cast<uint32_t>(m_ids[i]), p);
        }
        for (size_t i = 0; i < n; ++i, p += 4) {
            SysBufWriteU32(f, static_cast<uint32_t>(m_attrs[i]), p);
        }
        p = m_begin.Write(f, p);
        m_end.Write(f, p);
        return Size();
    }

    int Read(const char*, const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < 0) {
            return -1;
        }
        const uint64_t size = static_cast<uint64_t>(len);
        if (size < 4) {
            return Refuse(len);
        }
        const int32_t f = GetByteOrderFlag(Order);
        const int32_t n = SysBufReadI32(buf, f);
        if (n < 0 || static_cast<uint64_t>(n) > (size - 4) / 8) {
            return Refuse(len);
        }
        m_ids.resize(static_cast<size_t>(n));
        m_attrs.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            m_ids[static_cast<size_t>(i)] = static_cast<int32_t>(SysBufReadU32(buf + 4 + 4 * i, f));
            m_attrs[static_cast<size_t>(i)] =
                static_cast<int32_t>(SysBufReadU32(buf + 4 + 4 * static_cast<int64_t>(n) + 4 * i, f));
        }
        uint64_t at = 4 + 8 * static_cast<uint64_t>(n);
        CDTUnitCond::Budget beginBudget;
        CDTUnitCond::Budget endBudget;
        if (m_begin.Read(f, buf, size, at, 0, beginBudget) != 0 || m_end.Read(f, buf, size, at, 0, endBudget) != 0) {
            return Refuse(len);
        }
        return static_cast<int>(at);
    }

    int ToItem(const char*, CDTUnitInfo& info) const
    {
        if (m_iRefused != 0) {
            return -20;
        }
        info.SetItems(static_cast<int32_t>(m_ids.size()), m_ids.data());
        for (size_t i = 0; i < m_attrs.size(); ++i) {
            info.SetItemAttrWordByIdx(static_cast<int32_t>(i), m_attrs[i]);
        }
        tagDiagnoseTraceCond_t tree;
        m_begin.ToTree(&tree);
        info.SetBeginCond(tree);
        DestroyDiagnoseTraceCond(&tree);
        m_end.ToTree(&tree);
        info.SetEndCond(tree);
        DestroyDiagnoseTraceCond(&tree);
        return 0;
    }

    // -1 for a tree beyond the limits (the unit's setters refuse those).
    int FromItem(const char*, const CDTUnitInfo& info)
    {
        Clear();
        const int32_t n = info.GetItemCnt();
        for (int32_t i = 0; i < n; ++i) {
            m_ids.push_back(info.GetItemByIdx(i));
            m_attrs.push_back(info.GetItemAttrWordByIdx(i));
        }
        CDTUnitCond::Budget beginBudget;
        CDTUnitCond::Budget endBudget;
        if (m_begin.FromTree(info.GetBeginCond(), 0, beginBudget) != 0 ||
            m_end.FromTree(info.GetEndCond(), 0, endBudget) != 0) {
            return -1;
        }
        return 0;
    }

    const CDTUnitCond& GetBegin() const { return m_begin; }
    const CDTUnitCond& GetEnd() const { return m_end; }

private:
    int Refuse(int len)
    {
        Clear();
        m_iRefused = 1;
        return len;
    }

    std::vector<int32_t> m_ids;
    std::vector<int32_t> m_attrs;
    CDTUnitCond m_begin;
    CDTUnitCond m_end;
    int m_iRefused = 0;
};

} // namespace Obd2Core
