#pragma once
// Pages through the tours of a vehicle in a time range: offset is the index of
// the first tour wanted, count how many at most. The answer is the number of
// matching tours on the service and the tours delivered.
#include "online/core/net/IOLCBNActionSampleSearchSamples.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionSampleSearchSamples final : public TOLCBNAction<IOLCBNActionSampleSearchSamples, 0x20002> {
public:
    COLCBNActionSampleSearchSamples();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int offset, int count) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    int GetStartTime() override { return m_nStartTime; }
    int GetEndTime() override { return m_nEndTime; }
    int GetOffset() override { return m_nOffset; }
    int GetCount() override { return m_nCount; }

    int SetResult(int code, int total, int count, const tagOLCBNTourInfo_t* tours) override;
    int GetTotal() override { return m_nTotal; }
    // The tours actually held: a count the back end gave without its array is 0.
    int GetResultCount() override { return m_tours.GetCount(); }
    const tagOLCBNTourInfo_t* GetResultByIdx(int index) override { return m_tours.At(index); }

private:
    ~COLCBNActionSampleSearchSamples() override = default;

    int m_nTotal = 0;
    TOLCBNList<tagOLCBNTourInfo_t> m_tours;
    _taguuid_t m_vehicleId;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nOffset = 0;
    int m_nCount = 0;
};
