#pragma once
// Stored trouble codes (mode 03) of a mode report, and the base of the
// pending codes (mode 07). Record: u32 n, then n u16 codes. Each code keeps
// its texts from the trouble-code text database, looked up when read.

#include <vector>

#include "core/diagnosis/CVDMReportInfoItem.h"
#include "core/link/driver/CObd2CodeTextDb.h"

namespace Obd2Core {

class CVDMReportInfoItemTC : public CVDMReportInfoItem {
public:
    explicit CVDMReportInfoItemTC(CConfigCtrl* config) : CVDMReportInfoItemTC(3u, config) {}
    ~CVDMReportInfoItemTC() override;

    int GetPackSize(int flag) const override;
    int PackTo(uint8_t* buf, int flag) const override;
    int UnpackFrom(const uint8_t* buf, int len, int flag) override;
    int GetItemCntByParentItemId(uint32_t parent) const override;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const override;

    // Frees the old records and takes n new ones: their texts belong to the
    // item from now on and the caller's records are zeroed. 0; -4 for a
    // negative count or null records with a count.
    int SetCodes(int n, tagObd2CodeText_t* records);
    // Looks the codes up in the text database and takes them. 0, -4.
    int SetCodesByValue(int n, const uint16_t* codes);

    int GetCodeCount() const { return static_cast<int>(m_codes.size()); }
    const tagObd2CodeText_t* GetCode(int idx) const;

protected:
    CVDMReportInfoItemTC(uint32_t kind, CConfigCtrl* config) : CVDMReportInfoItem(kind, config) {}

private:
    void FreeCodes();
    static void LookUp(uint16_t code, tagObd2CodeText_t* out);

    std::vector<tagObd2CodeText_t> m_codes;
};

} // namespace Obd2Core
