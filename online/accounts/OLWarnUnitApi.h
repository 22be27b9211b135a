/*
 * Declares two groups of calls: the account's units with their monitor items, downloads and
 * searches, and the unit lists of single vehicles, which take the vehicle's id first. The return
 * value is a status, and results come back through pointers. A download or a search is opened with
 * Begin and a sink and closed with its own End.
 */
#pragma once
// The flat functions of the account's warning units and of the vehicles'
// lists (C callers). Each answers -7 while the logic reloads its managers or
// has none; see IOLIFWarnUnitMgr and IOLIFWarnVehicleUnitMgr for the rest.
// The rule content of a unit is read by id only.
#include "online/accounts/OLWarnRecords.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/core/api/OLIFSinkRecords.h"

extern "C" {
int OLWarnUnitGetRawMonitorItemCnt(int* out);
int OLWarnUnitGetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out);
int OLWarnUnitGetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out);
int OLWarnUnitGetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max);
// out may receive several entries and no length is passed, so it has to be large enough before the
// call.
int OLWarnUnitGetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out);
int OLWarnUnitMonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out);
int OLWarnUnitGetUnitCnt(int* out);
int OLWarnUnitGetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out);
int OLWarnUnitGetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out);
// Free the filled record with OLFreeWarnDashBoard before using it for another unit, or its arrays
// are lost.
int OLWarnUnitGetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out);
int OLWarnUnitCreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType);
int OLWarnUnitUserUnit(const _taguuid_t* id);
int OLWarnUnitRemoveUnit(const _taguuid_t* id);
int OLWarnUnitShareUnit(const _taguuid_t* id, int share);
int OLWarnUnitSetUnitTitle(const _taguuid_t* id, const char16_t* title);
int OLWarnUnitSetUnitDesc(const _taguuid_t* id, const char16_t* desc);
int OLWarnUnitSetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType);
int OLWarnUnitSetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board);
// A null id answers -4 once the manager is reached.
int OLWarnUnitBeginDownloadUnit(const _taguuid_t* id, const tagOLIFSearchSink_t* sink);
int OLWarnUnitEndDownloadUnit(void);
int OLWarnUnitBeginSearchUnits(int sortKind, int pageSize, const tagOLIFSearchSink_t* sink);
// Goes on with the search begun last, using the sink given there.
int OLWarnUnitNextSearchUnits(void);
int OLWarnUnitEndSearchUnits(void);
int OLWarnUnitGetSearchUnitsCnt(int* out);
int OLWarnUnitGetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out);
int OLWarnUnitGetSearchUnitsLastTime(int* out);
int OLWarnUnitGetSearchUnitsLastSortKind(int* out);
int OLWarnVehicleUnitGetUnitCntInVehicle(const _taguuid_t* vehicle, int* out);
// Gives the unit's id only; pass it to OLWarnUnitGetUnitIdxInfo for the details.
int OLWarnVehicleUnitGetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out);
int OLWarnVehicleUnitHasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out);
int OLWarnVehicleUnitInsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position);
int OLWarnVehicleUnitRemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit);
int OLWarnVehicleUnitExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b);
int OLWarnVehicleUnitReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to);
}
