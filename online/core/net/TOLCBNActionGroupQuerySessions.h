#pragma once
// The shared part of the session queries of a service provider (maintenance,
// repair and rescue): one page of a vehicle's sessions committed between two
// times (seconds since 1970); count is how many at most, offset the first one
// wanted. A class of the family is
//
//   class COLCBNActionGroupQueryRepairSessions final
//       : public TOLCBNActionGroupQuerySessions<IOLCBNActionGroupQueryRepairSessions, 0x7000a, tagOLCBNSPMaintainSession_t> {
//       int Request() override;  // SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QueryRepairSessions)
//   };
//
// The getters sit in the slot order of the interface (offset before count
// before the times); the back end reads them so that it passes the values in
// the order SetParam takes them.
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind, class TRecord>
class TOLCBNActionGroupQuerySessions : public TOLCBNAction<TIface, kKind> {
public:
    TOLCBNActionGroupQuerySessions() { SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID)); }

    int SetParam(int providerId, const _taguuid_t* vehicleId, int startTime, int endTime, int count, int offset) override
    {
        m_nProviderID = providerId;
        OLCBNSetRecord(&m_vehicleID, vehicleId);
        m_nStartTime = startTime;
        m_nEndTime = endTime;
        m_nCount = count;
        m_nOffset = offset;
        return 0;
    }
    int GetProviderID() override { return m_nProviderID; }
    const _taguuid_t* GetVehicleID() override { return &m_vehicleID; }
    int GetOffset() override { return m_nOffset; }
    int GetCount() override { return m_nCount; }
    int GetStartTime() override { return m_nStartTime; }
    int GetEndTime() override { return m_nEndTime; }
    int SetResult(int code, int total, int count, const TRecord* records) override
    {
        this->m_nRet = code;
        m_nTotal = 0;
        m_records.Free();
        if (code != 0) {
            return 0;
        }
        // Out of memory for the copy: the request fails rather than answer a total without its records.
        if (m_records.Assign(count, records) != 0) {
            this->m_nRet = -1;
            return 0;
        }
        m_nTotal = total;
        return 0;
    }
    int GetTotal() override { return m_nTotal; }
    int GetResultCount() override { return m_records.GetCount(); }
    const TRecord* GetResultByIdx(int index) override { return m_records.At(index); }

protected:
    ~TOLCBNActionGroupQuerySessions() override = default;

private:
    int m_nProviderID = 0;
    _taguuid_t m_vehicleID;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nCount = 0;
    int m_nOffset = 0;
    int m_nTotal = 0;
    TOLCBNList<TRecord> m_records;
};
