#pragma once
// On-board test results (mode 06) of a mode report, in the legacy form 1
// (component id, test id, value, limit, limit kind) or the CAN form 2
// (MID, TID, unit and scaling id, value, minimum, maximum). Legacy lines are
// numbered by record; CAN lines by the ids themselves: MID, then TID.

#include <vector>

#include "core/diagnosis/CVDMReportInfoItem.h"
#include "core/diagnosis/ReportValueText.h"

namespace Obd2Core {

class CVDMReportInfoItemSpecMonitor : public CVDMReportInfoItem {
public:
    static constexpr uint32_t kFormLegacy = 1u;
    static constexpr uint32_t kFormCan = 2u;

    explicit CVDMReportInfoItemSpecMonitor(CConfigCtrl* config) : CVDMReportInfoItem(5u, config) {}

    int GetPackSize(int flag) const override;
    int PackTo(uint8_t* buf, int flag) const override;
    // A form other than 1 and 2 is kept with no records and answers -1.
    int UnpackFrom(const uint8_t* buf, int len, int flag) override;
    int GetItemCntByParentItemId(uint32_t parent) const override;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const override;

    // Copies n records of the form's kind. 0; -4 for a negative count or
    // missing records of the form.
    int SetResults(uint32_t form, int n, const tagReportLegacyTest_t* legacy, const tagReportCanTest_t* can);

    uint32_t GetForm() const { return m_uiForm; }

private:
    void UpdateOK();
    int LegacyTidPassed(uint8_t tid) const;
    int CanPassed(int mid, int tid) const;   // tid -1: every record of the MID
    int CountLegacy(uint32_t parent) const;
    int CountCan(uint32_t parent) const;
    int LineLegacy(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const;
    int LineCan(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const;
    void DistinctMids(std::vector<uint8_t>& mids) const;

    uint32_t m_uiForm = 0;
    std::vector<tagReportLegacyTest_t> m_legacy;
    std::vector<tagReportCanTest_t> m_can;
};

} // namespace Obd2Core
