/*
 * Puts the service-provider work for a vehicle behind one abstract interface: reading the
 * provider, committing requests and searching records. Each search runs as Begin, optional Next
 * calls, reads of the result, then End. Bulletin searches are addressed by vehicle at every step,
 * while the three session searches name the vehicle only at Begin and keep it as state of the
 * object. Maintenance, repair and rescue sessions have parallel method sets, so a change to one
 * usually concerns the others too.
 */
#pragma once
// The service providers of the account's vehicles as the screens reach them
// (through the facade COLIFWrapperUserMgrGroup and the OLUserGroup* flat
// functions): each vehicle's stored provider, its bulletin search, the
// maintenance, repair and rescue requests and the searches of past ones.
//
// Checks, in this order: a missing pointer -4; the account closed -1; an
// operation that needs the cloud while offline -21; a vehicle without a stored
// provider (or not of the account) -17. Indexes outside a result answer -4.
#include <cstdint>

#include "online/core/OLIFSPRecords.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

// Forward declarations are enough because the sinks appear here only as pointers; code that calls
// into a sink needs its full definition.
class IOLIFSearchSink;
class IOLIFSink;

class IOLIFUserGroupMgr {
public:
    // The answer is a uint32_t, whereas the counts and times below are int32_t, so the variable
    // passed in must match.
    virtual int HasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out) = 0;                                    // 0
    // The caller frees out with OLFreeSPGroup (OLReleaseSPGroupInfo).
    virtual int GetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out) = 0;                              // 1
    // receiveCount comes before the times here but after them in the session searches. All three
    // are int32_t, so the wrong order compiles: passing 20, begin, end to
    // SearchMaintainSessionsBeginByVehicle would make 20 the begin time and end the receive count.
    virtual int SearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime,
                                              int32_t endTime, IOLIFSearchSink* sink) = 0;                      // 2
    // The vehicle selects which bulletin search to continue, so it must be the one given to
    // SearchBulletinsBeginByVehicle.
    virtual int SearchBulletinsNextByVehicle(const _taguuid_t* vehicle) = 0;                                     // 3
    virtual int SearchBulletinsEndByVehicle(const _taguuid_t* vehicle) = 0;                                      // 4
    virtual int GetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out) = 0;            // 5
    // The caller frees out with OLFreeSPBulletin (OLReleaseBulletinRecord).
    virtual int GetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out) = 0;  // 6
    virtual int GetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out) = 0;           // 7
    // Only the times are reported, since the caller already names the vehicle; the session
    // counterparts return the vehicle as well.
    virtual int GetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) = 0;  // 8
    // Maintenance and repair requests share one record type, so the method chosen is what tells
    // them apart in the call. The commits report to an IOLIFSink, the searches to an
    // IOLIFSearchSink.
    virtual int CommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink) = 0;  // 9
    virtual int CommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink) = 0;    // 10
    virtual int CommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session, IOLIFSink* sink) = 0;      // 11
    virtual int SearchMaintainSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                                     int32_t receiveCount, IOLIFSearchSink* sink) = 0;          // 12
    // Without a vehicle argument this can only continue the maintenance search the object
    // currently holds, so a Begin has to come first.
    virtual int SearchMaintainSessionsNextByVehicle() = 0;                                                       // 13
    virtual int SearchMaintainSessionsEndByVehicle() = 0;                                                        // 14
    virtual int GetSearchMaintainSessionsRetRecordCnt(int32_t* out) = 0;                                         // 15
    virtual int GetSearchMaintainSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out) = 0;         // 16
    virtual int GetSearchMaintainSessionsRetUpdateTime(int32_t* out) = 0;                                        // 17
    // All three pointers are outputs, and the non-const vehicle tells the caller whose sessions
    // the result holds.
    virtual int GetSearchMaintainSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) = 0;  // 18
    virtual int SearchRepairSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                                   int32_t receiveCount, IOLIFSearchSink* sink) = 0;            // 19
    virtual int SearchRepairSessionsNextByVehicle() = 0;                                                         // 20
    virtual int SearchRepairSessionsEndByVehicle() = 0;                                                          // 21
    virtual int GetSearchRepairSessionsRetRecordCnt(int32_t* out) = 0;                                           // 22
    // Repair results are read into the maintenance record type, so a caller that keeps both kinds
    // has to remember which search a record came from.
    virtual int GetSearchRepairSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out) = 0;           // 23
    virtual int GetSearchRepairSessionsRetUpdateTime(int32_t* out) = 0;                                          // 24
    virtual int GetSearchRepairSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) = 0;  // 25
    virtual int SearchSuccorSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                                   int32_t receiveCount, IOLIFSearchSink* sink) = 0;            // 26
    virtual int SearchSuccorSessionsNextByVehicle() = 0;                                                         // 27
    virtual int SearchSuccorSessionsEndByVehicle() = 0;                                                          // 28
    virtual int GetSearchSuccorSessionsRetRecordCnt(int32_t* out) = 0;                                           // 29
    // Rescue sessions have their own record type, so the buffers used for maintenance and repair
    // do not fit here.
    virtual int GetSearchSuccorSessionsRetRecord(int32_t index, tagOLCBNSPSuccorSession_t* out) = 0;             // 30
    virtual int GetSearchSuccorSessionsRetUpdateTime(int32_t* out) = 0;                                          // 31
    virtual int GetSearchSuccorSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) = 0;  // 32

protected:
    // Being protected, it stops deletion through this interface; the lifetime is managed where the
    // concrete type is known.
    ~IOLIFUserGroupMgr() = default;
};
