/*
 * Declares three commit calls and four searches, one for bulletins and one each for maintenance,
 * repair and succor sessions. A search goes from Begin through optional Next calls to the getters
 * for count, records, update time and search range, and is closed by End. The class holds no data
 * of its own, so the progress of a search belongs to the manager behind it.
 */
#pragma once
// Facade of the service-provider operations: every slot is a locked call on
// the current user manager's group part.
#include "online/accounts/IOLIFUserGroupMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperUserMgrGroup final : public IOLIFUserGroupMgr, public COLIFWrapper {
public:
    // ctrl is handed straight to the wrapper base; nothing is looked up at construction, so the
    // user manager need not exist yet.
    explicit COLIFWrapperUserMgrGroup(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    // The finding is written to out, while the return value carries the answer of the call itself.
    // The two must not be confused.
    int HasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out) override;
    int GetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out) override;
    // Bulletin calls carry the vehicle at each step; the session searches name it just once, at
    // Begin.
    int SearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime, int32_t endTime, IOLIFSearchSink* sink) override;
    int SearchBulletinsNextByVehicle(const _taguuid_t* vehicle) override;
    int SearchBulletinsEndByVehicle(const _taguuid_t* vehicle) override;
    int GetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out) override;
    int GetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out) override;
    int GetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out) override;
    int GetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
    // The sink goes to the manager together with the session, so the int returned here need not be
    // the final outcome of the commit.
    int CommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink) override;
    int CommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink) override;
    int CommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session, IOLIFSink* sink) override;
    int SearchMaintainSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink) override;
    int SearchMaintainSessionsNextByVehicle() override;
    int SearchMaintainSessionsEndByVehicle() override;
    int GetSearchMaintainSessionsRetRecordCnt(int32_t* out) override;
    int GetSearchMaintainSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out) override;
    int GetSearchMaintainSessionsRetUpdateTime(int32_t* out) override;
    // vehicle is non-const because it is filled with the id the search was started for.
    int GetSearchMaintainSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
    int SearchRepairSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink) override;
    int SearchRepairSessionsNextByVehicle() override;
    int SearchRepairSessionsEndByVehicle() override;
    int GetSearchRepairSessionsRetRecordCnt(int32_t* out) override;
    int GetSearchRepairSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out) override;
    int GetSearchRepairSessionsRetUpdateTime(int32_t* out) override;
    int GetSearchRepairSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
    int SearchSuccorSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink) override;
    int SearchSuccorSessionsNextByVehicle() override;
    int SearchSuccorSessionsEndByVehicle() override;
    int GetSearchSuccorSessionsRetRecordCnt(int32_t* out) override;
    // Succor sessions have their own record type, so their records cannot be passed to code
    // written for the maintenance and repair type.
    int GetSearchSuccorSessionsRetRecord(int32_t index, tagOLCBNSPSuccorSession_t* out) override;
    int GetSearchSuccorSessionsRetUpdateTime(int32_t* out) override;
    int GetSearchSuccorSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
};
