#pragma once
// Division body of a stored section: i32 M, then M delta records of D bytes.
// A count of 0 or below stands for no records. Order as TVSMSampleDivHead;
// the records are kept in host order and converted with the kind's
// SwapSectionRecord on the bytes written or read.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order, class Delta_t>
class TVSMSampleDivBaseInfo {
public:
    static constexpr int kRecordSize = static_cast<int>(sizeof(Delta_t));

    virtual ~TVSMSampleDivBaseInfo() = default;

    void Clear() { m_records.clear(); }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const Delta_t* GetRecords() const { return m_records.data(); }
    void SetRecords(const Delta_t* records, int count)
    {
        m_records.assign(records, records + (count > 0 ? count : 0));
    }

    int Size() const { return 4 + GetCount() * kRecordSize; }

    // Converts count records between host order and the form's order.
    virtual void SwapRecords(Delta_t* records, int count) const
    {
        if (GetByteOrderFlag(Order) != SysIsBigEndian()) {
            for (int i = 0; i < count; ++i) {
                SwapSectionRecord(records[i]);
            }
        }
    }

    int Write(uint8_t* buf) const
    {
        const int count = GetCount();
        SysBufWriteI32(GetByteOrderFlag(Order), count, buf);
        for (int i = 0; i < count; ++i) {
            Delta_t record = m_records[static_cast<size_t>(i)];
            SwapRecords(&record, 1);
            std::memcpy(buf + 4 + i * kRecordSize, &record, sizeof(record));
        }
        return Size();
    }

    // The bytes consumed (4 + M x D, or 4 when M is 0 or below), or -1 when
    // len cannot hold the count or the records it announces.
    int Read(const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < 4) {
            return -1;
        }
        const int32_t count = SysBufReadI32(buf, GetByteOrderFlag(Order));
        if (count <= 0) {
            return 4;
        }
        if (count > (len - 4) / kRecordSize) {
            return -1;
        }
        m_records.resize(static_cast<size_t>(count));
        std::memcpy(m_records.data(), buf + 4, static_cast<size_t>(count) * sizeof(Delta_t));
        SwapRecords(m_records.data(), count);
        return 4 + count * kRecordSize;
    }

private:
    std::vector<Delta_t> m_records;
};

} // namespace Obd2Core
