/*
 * Gives C callers one set of plain functions over the monitor items, the account's meter-board
 * units, the meters inside a unit, and the search and download of shared units. Results come back
 * through the out pointers, since the return value carries the status. The usual path is to read a
 * count, walk the indexes to learn the ids, and then name a unit, or a unit and one of its meters,
 * by id. Search and download run as Begin and End pairs that report through a sink record.
 */
#pragma once
// The flat functions of the meter-board units (C callers). Each answers -7
// while the logic reloads its managers or has no open meter-board manager,
// else the unit manager's answer (IOLIFVIUnitMgr.h). The search and download
// callbacks stay registered until the matching End answers 0.
#include "online/core/api/OLIFSinkRecords.h"
#include "online/dashboards/OLVIRecords.h"

extern "C" {
int OLVIUnitGetRawMonitorItemCnt(int* count);
int OLVIUnitGetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item);
// Takes an item id where the function above takes a position. The two integer types convert
// silently, so the compiler will not catch one passed for the other.
int OLVIUnitGetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item);
int OLVIUnitGetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max);
int OLVIUnitGetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values);
int OLVIUnitMonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out);
// The base info comes from the caller, not from a stored meter, so a value can be converted for
// settings that no meter holds yet.
int OLVIUnitMonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out);
int OLVIUnitIsSupportGraphicType(uint32_t itemId, int graphicType, int* supported);
int OLVIUnitGetUnitCnt(int* count);
// The count and this read are separate calls, so a change to the list in between can make an index
// stale. Keep the unit id for later calls, not the index.
int OLVIUnitGetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info);
int OLVIUnitGetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info);
int OLVIUnitGetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board);
// Every argument is input and only the status comes back, so the new unit's id has to be looked up
// afterwards.
int OLVIUnitCreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType);
int OLVIUnitUserUnit(const _taguuid_t* unitId);
int OLVIUnitRemoveUnit(const _taguuid_t* unitId);
int OLVIUnitShareUnit(const _taguuid_t* unitId, int shared);
// Takes a whole board record. To alter one part, read the board first, change that copy and pass
// it back.
int OLVIUnitSetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board);
int OLVIUnitSetUnitTitle(const _taguuid_t* unitId, const char16_t* title);
int OLVIUnitSetUnitDesc(const _taguuid_t* unitId, const char16_t* desc);
int OLVIUnitSetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType);
int OLVIUnitSetUnitSamplePic(const _taguuid_t* unitId, const char* picFile);
int OLVIUnitGetMeterCntInUnit(const _taguuid_t* unitId, int* count);
int OLVIUnitIsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown);
// The four flags are written in the order 1, 2, 4, 16, matching the four setters further down. All
// are int pointers, so a swapped pair compiles without a warning.
int OLVIUnitIsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16);
int OLVIUnitIsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown);
int OLVIUnitIsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown);
int OLVIUnitGetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos);
int OLVIUnitGetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type);
int OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info);
int OLVIUnitGetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info);
int OLVIUnitMeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out);
// No capacity is passed, so the call cannot fit the text to a shorter buffer; the caller must
// provide room for the longest title.
int OLVIUnitGetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title);
int OLVIUnitGetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit);
// The position and the pos record are separate inputs. Three plain ints stand in a row here, so
// check their order at each call.
int OLVIUnitCreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType, const tagOLVIMeterPosInfo_t* pos, uint32_t itemId);
int OLVIUnitRemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId);
int OLVIUnitExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2);
int OLVIUnitReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position);
int OLVIUnitSetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown);
int OLVIUnitSetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterPosInfo_t* pos);
int OLVIUnitSetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType);
int OLVIUnitSetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterBaseInfo_t* base);
int OLVIUnitIsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind, int* supported);
int OLVIUnitIsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType, int* supported);
int OLVIUnitGetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count);
int OLVIUnitGetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index, int* graphicType);
// Sort kind and page size are given once, here; the Next call takes no arguments and so relies on
// them. A search still waiting for a page when the account closes begins again from its first page
// in the next one opened, so the sink's context must outlive a sign-in or sign-out.
int OLVIUnitBeginSearchUnits(int sortKind, int pageSize, const tagOLIFSearchSink_t* sink);
int OLVIUnitNextSearchUnits();
int OLVIUnitEndSearchUnits();
int OLVIUnitGetSearchUnitsCnt(int* count);
int OLVIUnitGetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info);
int OLVIUnitGetSearchUnitsLastTime(int* time);
int OLVIUnitGetSearchUnitsLastSortKind(int* sortKind);
// A finished download of a unit is the first place TOLUnitFamily::Install looks for its file,
// before the stored search.
int OLVIUnitBeginDownloadUnit(const _taguuid_t* unitId, const tagOLIFSearchSink_t* sink);
int OLVIUnitEndDownloadUnit();
}
