#pragma once
// The base-info block of a report list file "mgr.db" (host byte order):
//    0 u32 record size s (156)    4 u32 record count n
//    8 n records of 156 bytes, one every s bytes, as they lie in memory
// Behind a 16-byte head (1, 1, 16, 8 + 156 n), so an empty list is 24 bytes.
//
// A list file that claims more records than its bytes hold, or records
// smaller than 156 bytes, is refused as damaged (-1) and the list stays as it
// was; a larger stored record size is taken as the step between records.

#include <cstdint>
#include <vector>

#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"

namespace Obd2Core {

class CVDURMIBDBaseInfo {
public:
    static constexpr uint32_t kRecordSize = sizeof(CVDUnitReportMgrInfo::tagReportRecord_t);

    void Clear() { m_records.clear(); }
    int Size() const;
    int Write(const char* base, uint8_t* buf) const;
    // The bytes taken, or -1 for a block that does not hold together.
    int Read(const char* base, const uint8_t* buf, int len);
    // Replaces the list's records; -1 when out of memory (list unchanged).
    int ToItem(const char* base, CVDUnitReportMgrInfo& list) const;
    void FromItem(const char* base, const CVDUnitReportMgrInfo& list);

private:
    std::vector<CVDUnitReportMgrInfo::tagReportRecord_t> m_records;
};

using VDUnitReportMgrHead = TBDSComHead<CVDUnitReportMgrInfo, 1u, 1u, 0u>;
using VDUnitReportMgrTool = TBDSComDataTool<VDUnitReportMgrHead, CVDURMIBDBaseInfo, CVDUnitReportMgrInfo, 1>;

// The list file at path, checked against its checksum (restored from its
// backup when needed): 0; -1 damaged beyond repair; -9 cannot be opened;
// -20 a version of 2 or more. A failed read leaves the list as it was.
int ReadReportList(const char* path, CVDUnitReportMgrInfo& list);
// Writes the list file (creating missing folders) and commits its checksum
// and backup: 0, or -1.
int WriteReportList(const char* path, const CVDUnitReportMgrInfo& list);

} // namespace Obd2Core
