#pragma once
// The flat functions of the service providers (C callers). Each answers -7
// while the logic reloads its managers or has none; see IOLIFUserGroupMgr for
// the rest. The search begin functions take the caller's search record; the
// search's End drops the record's wrapper (bulletins: one search per vehicle;
// maintenance, repair, rescue: one search of each kind at a time). The
// commit functions call the caller's record once with the result when they
// answered 0.
#include "online/core/OLIFSPRecords.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/net/OLCBNRecords.h"

extern "C" {
int OLUserGroupHasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out);
int OLUserGroupGetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out);
int OLUserGroupSearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime, int32_t endTime, const tagOLIFSearchSink_t* sink);
int OLUserGroupSearchBulletinsNextByVehicle(const _taguuid_t* vehicle);
int OLUserGroupSearchBulletinsEndByVehicle(const _taguuid_t* vehicle);
int OLUserGroupGetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out);
int OLUserGroupGetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out);
int OLUserGroupGetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out);
int OLUserGroupGetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime);
int OLUserGroupCommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, const tagOLIFSink_t* sink);
int OLUserGroupCommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, const tagOLIFSink_t* sink);
int OLUserGroupCommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session, const tagOLIFSink_t* sink);
int OLUserGroupSearchMaintainSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink);
int OLUserGroupSearchMaintainSessionsNextByVehicle();
int OLUserGroupSearchMaintainSessionsEndByVehicle();
int OLUserGroupGetSearchMaintainSessionsRetRecordCnt(int32_t* out);
int OLUserGroupGetSearchMaintainSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out);
int OLUserGroupGetSearchMaintainSessionsRetUpdateTime(int32_t* out);
int OLUserGroupGetSearchMaintainSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime);
int OLUserGroupSearchRepairSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink);
int OLUserGroupSearchRepairSessionsNextByVehicle();
int OLUserGroupSearchRepairSessionsEndByVehicle();
int OLUserGroupGetSearchRepairSessionsRetRecordCnt(int32_t* out);
int OLUserGroupGetSearchRepairSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out);
int OLUserGroupGetSearchRepairSessionsRetUpdateTime(int32_t* out);
int OLUserGroupGetSearchRepairSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime);
int OLUserGroupSearchSuccorSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink);
int OLUserGroupSearchSuccorSessionsNextByVehicle();
int OLUserGroupSearchSuccorSessionsEndByVehicle();
int OLUserGroupGetSearchSuccorSessionsRetRecordCnt(int32_t* out);
int OLUserGroupGetSearchSuccorSessionsRetRecord(int32_t index, tagOLCBNSPSuccorSession_t* out);
int OLUserGroupGetSearchSuccorSessionsRetUpdateTime(int32_t* out);
int OLUserGroupGetSearchSuccorSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime);
}
