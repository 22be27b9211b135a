#pragma once
// Pages through the reports a vehicle's diagnosis unit produced, bounded by
// inspection time: offset is the index of the first report wanted, count how
// many at most. The answer is the number of matches and the reports delivered.
#include "online/core/net/IOLCBNActionDiagSearchReports.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionDiagnoseSearchReports final : public TOLCBNAction<IOLCBNActionDiagSearchReports, 0x40009> {
public:
    COLCBNActionDiagnoseSearchReports();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, int offset, int count, int startTime,
                 int endTime) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    const _taguuid_t* GetUnitID() override { return &m_unitId; }
    int GetOffset() override { return m_nOffset; }
    int GetCount() override { return m_nCount; }
    int GetStartTime() override { return m_nStartTime; }
    int GetEndTime() override { return m_nEndTime; }

    int SetResult(int code, int total, int count, const tagOLCBNDiagReport_t* reports) override;
    int GetTotal() override { return m_nTotal; }
    // The reports actually held: a count the back end gave without its array is 0.
    int GetResultCount() override { return m_reports.GetCount(); }
    const tagOLCBNDiagReport_t* GetResultByIdx(int index) override { return m_reports.At(index); }

private:
    ~COLCBNActionDiagnoseSearchReports() override = default;

    int m_nTotal = 0;
    TOLCBNList<tagOLCBNDiagReport_t> m_reports;
    _taguuid_t m_vehicleId;
    _taguuid_t m_unitId;
    int m_nOffset = 0;
    int m_nCount = 0;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
};
