#pragma once
// Pages through the maintenance appointments of a vehicle at its service provider,
// committed between two times (seconds since 1970): count is how many at most,
// offset the first one wanted. The getters sit in the slot order of the
// interface (offset before count before the times); the back end reads them so
// that it passes the values in the order SetParam takes them.
#include "online/core/net/IOLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupQueryMaintainSessions final : public TOLCBNAction<IOLCBNActionGroupQueryMaintainSessions, 0x70009> {
public:
    COLCBNActionGroupQueryMaintainSessions();

    int Request() override;
    int SetParam(int providerId, const _taguuid_t* vehicleId, int startTime, int endTime, int count, int offset) override;
    int GetProviderID() override;
    const _taguuid_t* GetVehicleID() override;
    int GetOffset() override;
    int GetCount() override;
    int GetStartTime() override;
    int GetEndTime() override;
    int SetResult(int code, int total, int count, const tagOLCBNSPMaintainSession_t* records) override;
    int GetTotal() override;
    int GetResultCount() override;
    const tagOLCBNSPMaintainSession_t* GetResultByIdx(int index) override;

private:
    ~COLCBNActionGroupQueryMaintainSessions() override = default;

    int m_nProviderID = 0;
    _taguuid_t m_vehicleID;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nCount = 0;
    int m_nOffset = 0;
    int m_nTotal = 0;
    TOLCBNList<tagOLCBNSPMaintainSession_t> m_records;
};
