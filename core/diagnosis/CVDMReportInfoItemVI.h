#pragma once
// Vehicle information (mode 09) of a mode report: VIN, calibration ids,
// calibration verification numbers and the in-use performance counters
// (stored, never shown). At most 20 ids and 20 numbers are kept: a count
// above that, from the vehicle or from a record, is cut to 20.

#include <cstdint>

#include "core/diagnosis/CVDMReportInfoItem.h"

namespace Obd2Core {

class CVDMReportInfoItemVI : public CVDMReportInfoItem {
public:
    static constexpr int kMaxIds = 20;

    explicit CVDMReportInfoItemVI(CConfigCtrl* config);

    int GetPackSize(int flag) const override;
    int PackTo(uint8_t* buf, int flag) const override;
    int UnpackFrom(const uint8_t* buf, int len, int flag) override;
    int GetItemCntByParentItemId(uint32_t parent) const override;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const override;

    // The blocks as the vehicle link delivers them: VIN 20 bytes; calibration
    // ids 408 (i32 count, 20 x 20 bytes); verification numbers 208 (i32
    // count, 20 x 10 bytes); counters 68 (16 x u32 first). A block whose flag
    // is 0 (or that is null) is not present. 0.
    int SetInfo(const char* vin, const void* calIds, const void* cvns, const void* counters, int hasVin,
                int hasCalIds, int hasCvns, int hasCounters);

    int GetCalIdCount() const { return m_nCalIds; }
    int GetCvnCount() const { return m_nCvns; }

private:
    void Clear();

    char m_szVin[20];
    int32_t m_nCalIds;
    char m_szCalIds[kMaxIds][20];
    int32_t m_nCvns;
    char m_szCvns[kMaxIds][10];
    uint32_t m_uiCounters[16];
    uint32_t m_uiHasVin;
    uint32_t m_uiHasCalIds;
    uint32_t m_uiHasCvns;
    uint32_t m_uiHasCounters;
};

} // namespace Obd2Core
