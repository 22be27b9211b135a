#pragma once
// Asks the tour statistics samples of a vehicle over a time range; the back end
// writes them to the destination file. No result beyond the code.
#include "online/core/net/IOLCBNActionStatGetTourSamples.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionStatGetTourSamples final : public TOLCBNAction<IOLCBNActionStatGetTourSamples, 0x60002> {
public:
    COLCBNActionStatGetTourSamples();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int timeSpan, const char* dstFile) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    int GetStartTime() override { return m_nStartTime; }
    int GetEndTime() override { return m_nEndTime; }
    int GetTimeSpan() override { return m_nTimeSpan; }
    const char* GetDstFile() override { return m_dstFile; }
    int SetResult(int code) override;

private:
    ~COLCBNActionStatGetTourSamples() override = default;

    _taguuid_t m_vehicleId;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nTimeSpan = 0;
    char m_dstFile[kOLCBNPathSize];
};
