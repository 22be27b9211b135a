#pragma once
// O2 sensor monitor results (mode 05) of a mode report: per present sensor
// its tests, each a test id with minimum, maximum and test value. Lines are
// numbered flat over all tests, sensor by sensor.

#include <cstddef>
#include <vector>

#include "core/diagnosis/CVDMReportInfoItem.h"

namespace Obd2Core {

class CVDMReportInfoItemO2SMonitor : public CVDMReportInfoItem {
public:
    explicit CVDMReportInfoItemO2SMonitor(CConfigCtrl* config) : CVDMReportInfoItem(4u, config) {}

    int GetPackSize(int flag) const override;
    int PackTo(uint8_t* buf, int flag) const override;
    int UnpackFrom(const uint8_t* buf, int len, int flag) override;
    int GetItemCntByParentItemId(uint32_t parent) const override;
    int GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const override;

    // fourPerBank: 1 the sensors came through PID 0x13, 0 through PID 0x1D.
    // counts: s test counts; tids: one id per test; triples: minimum,
    // maximum and test value per test, entry by entry. The arrays are copied
    // (the ownership flag of the callers that hand theirs over is not needed).
    // 0; -4 for a negative count or missing arrays.
    int SetResults(int fourPerBank, uint8_t present, int s, const int32_t* counts, const uint8_t* tids,
                   const float* triples);

    int GetTestCount() const { return static_cast<int>(m_tids.size()); }

private:
    void UpdateOK();
    int TestPassed(size_t f) const;
    // The sensor number (1 to 8) of entry k, 0 when the present byte has no such bit.
    int SensorNoOfEntry(int k) const;
    int EntryOfTest(size_t f) const;

    uint32_t m_uiFourPerBank = 0;
    uint8_t m_ucPresent = 0;
    std::vector<int32_t> m_counts;
    std::vector<uint8_t> m_tids;
    std::vector<float> m_triples;
};

} // namespace Obd2Core
