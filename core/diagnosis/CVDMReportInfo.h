#pragma once
// The content of a mode report and its stored form. The file form (host byte
// order) and the buffer form (little-endian) share one layout:
//   head, 20 bytes: u32 version 1, u32 1, u32 base-info offset 20,
//     u32 base-info size, u32 report kind 1
//   base info: three uuids (report, unit, vehicle), u32 begin and end time,
//     u32 reserved, u16 title length n, n UTF-16 units, u32 item count c,
//     u32 index offset (74 + 2n), u32 index entry size (16), c index entries
//     (u32 OK flag, kind, record size, record offset in the base info), then
//     the item records. The OK flag of an item the car did not answer is
//     kDiagLineNoAnswer; the items set their own OK flags while reading.
// Every count, size and offset read is checked against the bytes at hand.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/diagnosis/CVDMReportInfoItem.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVDMReportInfo {
public:
    static constexpr int kHeadSize = 20;
    static constexpr int kForm_File = 0;     // host order
    static constexpr int kForm_Buffer = 1;   // little-endian

    CVDMReportInfo();
    CVDMReportInfo(const CVDMReportInfo&) = delete;
    CVDMReportInfo& operator=(const CVDMReportInfo&) = delete;

    _taguuid_t m_reportUuid;
    _taguuid_t m_unitUuid;
    _taguuid_t m_vehicleUuid;
    uint32_t m_uiBeginTime;
    uint32_t m_uiEndTime;
    char16_t m_szTitle[64];

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CVDMReportInfoItem* GetItem(int idx) const;
    // Takes the item. 0, -4 for null.
    int AddItem(CVDMReportInfoItem* item);

    int GetItemCntByParentItemId(uint32_t parent) const;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const;
    int IsOK() const;

    // Head and base info in the form.
    int GetSize(int form) const;
    // Writes GetSize(form) bytes into buf (zeroed here). The bytes written.
    int Write(uint8_t* buf, int form) const;
    // Replaces the content by the report in len bytes: 0; -20 a version of 2
    // or more; -1 bytes that do not hold a mode report (content unchanged).
    int Read(const uint8_t* buf, int len, int form, CConfigCtrl* config);

    // The item object of a kind (1 to 7), or null.
    static CVDMReportInfoItem* CreateItem(uint32_t kind, CConfigCtrl* config);

private:
    int TitleLen() const;

    std::vector<std::unique_ptr<CVDMReportInfoItem>> m_items;
};

} // namespace Obd2Core
