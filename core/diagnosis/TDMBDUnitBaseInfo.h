#pragma once
// The base-info block of a diagnosis mode unit, the same in its unit file
// (Order 0, host byte order) and its sync buffer (Order 1, little-endian):
//    0 u32 start condition    4 u32 start parameter    8 u32 item count n
//   12 n x u32 item ids
//   12+4n n x i32 sub-item count of each item
//   12+8n the sub-item ids (u32), the first item's list, then the second's ...
// Size 12 + 8n + 4S, S the sum of the sub-item counts.
//
// Units reach this reader from other users through the cloud: every count is
// checked against the bytes present before anything is allocated. A block
// that does not hold together is refused as unsupported (-20). The record tool
// turns a failed block read into -1, so the refusal is noted by Read and
// answered by ToItem, which the tool passes on; the head already read goes
// into a fresh info that the unit drops.

#include <cstdint>
#include <vector>

#include "core/diagnosis/CDMUnitInfo.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TDMBDUnitBaseInfo {
public:
    static constexpr int kFixedSize = 12;

    void Clear()
    {
        m_uiStartCond = 0;
        m_uiStartParam = 0;
        m_ids.clear();
        m_counts.clear();
        m_subs.clear();
        m_iRefused = 0;
    }

    int Size() const
    {
        const int64_t total = kFixedSize + 8 * static_cast<int64_t>(m_ids.size()) +
                              4 * static_cast<int64_t>(m_subs.size());
        return total > INT32_MAX ? -1 : static_cast<int>(total);
    }

    int Write(const char*, uint8_t* buf) const
    {
        const int32_t f = GetByteOrderFlag(Order);
        const size_t n = m_ids.size();
        SysBufWriteU32(f, m_uiStartCond, buf);
        SysBufWriteU32(f, m_uiStartParam, buf + 4);
        SysBufWriteU32(f, static_cast<uint32_t>(n), buf + 8);
        uint8_t* p = buf + kFixedSize;
        for (size_t i = 0; i < n; ++i, p += 4) {
            SysBufWriteU32(f, static_cast<uint32_t>(m_ids[i]), p);
        }
        for (size_t i = 0; i < n; ++i, p += 4) {
            SysBufWriteI32(f, m_counts[i], p);
        }
        for (int32_t sub : m_subs) {
            SysBufWriteU32(f, static_cast<uint32_t>(sub), p);
            p += 4;
        }
        return static_cast<int>(p - buf);
    }

    // The bytes taken; a block whose counts reach past len (or are negative)
    // is consumed whole and refused by ToItem.
    int Read(const char*, const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < 0) {
            return -1;
        }
        if (len < kFixedSize) {
            return Refuse(len);
        }
        const int32_t f = GetByteOrderFlag(Order);
        const uint64_t size = static_cast<uint64_t>(len);
        const uint64_t n = SysBufReadU32(buf + 8, f);
        if (n > (size - kFixedSize) / 8) {
            return Refuse(len);
        }
        uint64_t total = 0;
        const uint8_t* counts = buf + kFixedSize + 4 * n;
        for (uint64_t i = 0; i < n; ++i) {
            const int32_t c = SysBufReadI32(counts + 4 * i, f);
            if (c < 0) {
                return Refuse(len);
            }
            total += static_cast<uint64_t>(c);
        }
        const uint64_t used = kFixedSize + 8 * n + 4 * total;
        if (used > size) {
            return Refuse(len);
        }
        m_uiStartCond = SysBufReadU32(buf, f);
        m_uiStartParam = SysBufReadU32(buf + 4, f);
        m_ids.resize(static_cast<size_t>(n));
        m_counts.resize(static_cast<size_t>(n));
        m_subs.resize(static_cast<size_t>(total));
        for (uint64_t i = 0; i < n; ++i) {
            m_ids[i] = static_cast<int32_t>(SysBufReadU32(buf + kFixedSize + 4 * i, f));
            m_counts[i] = SysBufReadI32(counts + 4 * i, f);
        }
        const uint8_t* subs = buf + kFixedSize + 8 * n;
        for (uint64_t i = 0; i < total; ++i) {
            m_subs[i] = static_cast<int32_t>(SysBufReadU32(subs + 4 * i, f));
        }
        return static_cast<int>(used);
    }

    int ToItem(const char*, CDMUnitInfo& info) const
    {
        if (m_iRefused != 0) {
            return -20;
        }
        info.SetStartCond(static_cast<int32_t>(m_uiStartCond));
        info.SetStartParam(m_uiStartParam);
        info.SetItems(static_cast<int32_t>(m_ids.size()), m_ids.data());
        size_t at = 0;
        for (size_t i = 0; i < m_ids.size(); ++i) {
            info.SetSubItemsByIdx(static_cast<int32_t>(i), m_counts[i], m_subs.data() + at);
            at += static_cast<size_t>(m_counts[i]);
        }
        return 0;
    }

    int FromItem(const char*, const CDMUnitInfo& info)
    {
        Clear();
        m_uiStartCond = static_cast<uint32_t>(info.GetStartCond());
        m_uiStartParam = info.GetStartParam();
        const int32_t n = info.GetItemCnt();
        for (int32_t i = 0; i < n; ++i) {
            const std::vector<int32_t>* subs = info.GetSubItemsByIdx(i);
            m_ids.push_back(info.GetItemByIdx(i));
            m_counts.push_back(static_cast<int32_t>(subs->size()));
            m_subs.insert(m_subs.end(), subs->begin(), subs->end());
        }
        return 0;
    }

private:
    int Refuse(int len)
    {
        Clear();
        m_iRefused = 1;
        return len;
    }

    uint32_t m_uiStartCond = 0;
    uint32_t m_uiStartParam = 0;
    std::vector<int32_t> m_ids;
    std::vector<int32_t> m_counts;
    std::vector<int32_t> m_subs;
    int m_iRefused = 0;
};

} // namespace Obd2Core
