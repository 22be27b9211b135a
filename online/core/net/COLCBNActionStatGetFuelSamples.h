#pragma once
// Asks the fuel statistics samples of a vehicle over a time range; the back end
// writes them to the destination file. The two figures of the answer are kept
// whatever the code, as the back end passed them.
#include "online/core/net/IOLCBNActionStatGetFuelSamples.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionStatGetFuelSamples final : public TOLCBNAction<IOLCBNActionStatGetFuelSamples, 0x60001> {
public:
    COLCBNActionStatGetFuelSamples();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int timeSpan, const char* dstFile) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    int GetStartTime() override { return m_nStartTime; }
    int GetEndTime() override { return m_nEndTime; }
    int GetTimeSpan() override { return m_nTimeSpan; }
    const char* GetDstFile() override { return m_dstFile; }

    int SetResult(int code, float value1, float value2) override;
    float GetValue1() override { return m_fValue1; }
    float GetValue2() override { return m_fValue2; }

private:
    ~COLCBNActionStatGetFuelSamples() override = default;

    _taguuid_t m_vehicleId;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nTimeSpan = 0;
    char m_dstFile[kOLCBNPathSize];
    float m_fValue1 = 0.0f;
    float m_fValue2 = 0.0f;
};
