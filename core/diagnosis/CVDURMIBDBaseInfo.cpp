/*
 * Moves the records of a report list into the base-info block of its file and back, with m_records
 * as the copy in between. On the way out FromItem fills it and Write lays out the block; on the
 * way in Read checks the whole block before it copies a record, and ToItem then replaces the list
 * in one step. The two functions at the end run this through the shared file tool.
 */
#include "core/diagnosis/CVDURMIBDBaseInfo.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {
constexpr int kFixedSize = 8;
} // namespace

int CVDURMIBDBaseInfo::Size() const
{
    // Summed in 64 bits so that a long list cannot wrap: three records give 8 + 3 * 156 = 476, and
    // a total above INT32_MAX becomes -1.
    const int64_t total = kFixedSize + static_cast<int64_t>(kRecordSize) * static_cast<int64_t>(m_records.size());
    return total > INT32_MAX ? -1 : static_cast<int>(total);
}

// buf must have room for Size() bytes.
int CVDURMIBDBaseInfo::Write(const char*, uint8_t* buf) const
{
    const int32_t f = GetByteOrderFlag(0u);
    SysBufWriteU32(f, kRecordSize, buf);
    SysBufWriteU32(f, static_cast<uint32_t>(m_records.size()), buf + 4);
    if (!m_records.empty()) {
        std::memcpy(buf + kFixedSize, m_records.data(), kRecordSize * m_records.size());
    }
    return Size();
}

int CVDURMIBDBaseInfo::Read(const char*, const uint8_t* buf, int len)
{
    Clear();
    if (buf == nullptr || len < kFixedSize) {
        return -1;
    }
    const uint64_t size = static_cast<uint64_t>(len);
    const int32_t f = GetByteOrderFlag(0u);
    const uint64_t step = SysBufReadU32(buf, f);
    const uint64_t count = SysBufReadU32(buf + 4, f);
    if (count == 0) {
        // An empty list is accepted whatever record size it states.
        return kFixedSize;
    }
    // The last record must end inside the block; overlapping records (a step
    // below the record size) are not records of this list.
    if (step < kRecordSize || count - 1 > (size - kFixedSize) / step ||
        kFixedSize + (count - 1) * step + kRecordSize > size) {
        return -1;
    }
    // The count is now bounded by the block, and so is this allocation. With len 400 and step 200,
    // two records end at 8 + 200 + 156 = 364 and pass, while three would need 564 and are refused.
    m_records.resize(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        std::memcpy(&m_records[static_cast<size_t>(i)], buf + kFixedSize + i * step, kRecordSize);
    }
    return static_cast<int>(kFixedSize + (count - 1) * step + kRecordSize);
}

int CVDURMIBDBaseInfo::ToItem(const char*, CVDUnitReportMgrInfo& list) const
{
    return list.GetRecords().Assign(m_records.data(), static_cast<int>(m_records.size()));
}

void CVDURMIBDBaseInfo::FromItem(const char*, const CVDUnitReportMgrInfo& list)
{
    const CVDUnitReportMgrInfo::CRecordList& records = list.GetRecords();
    m_records.assign(records.GetItems(), records.GetItems() + records.GetCount());
}

int ReadReportList(const char* path, CVDUnitReportMgrInfo& list)
{
    return VDUnitReportMgrTool::Read("", path, list, 1);
}

int WriteReportList(const char* path, const CVDUnitReportMgrInfo& list)
{
    return VDUnitReportMgrTool::Write("", path, list, 1);
}

} // namespace Obd2Core
