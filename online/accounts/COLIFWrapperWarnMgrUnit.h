/*
 * Declares a thin forwarding object that adds no data of its own to its two bases. Units can be
 * read by position, for walking the list, or by id, for a unit the caller already knows; changes
 * to an existing unit go by id. Searches and downloads are spread over several calls: a Begin that
 * takes a sink, then an End, with a Next between them for further search pages.
 */
#pragma once
// Facade of the account's warning units: every slot is a locked call on the
// current warning manager's units.
#include "online/accounts/IOLIFWarnUnitMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperWarnMgrUnit final : public IOLIFWarnUnitMgr, public COLIFWrapper {
public:
    // The controller pointer goes straight to the base, so this class itself holds no unit or
    // search result.
    explicit COLIFWrapperWarnMgrUnit(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetRawMonitorItemCnt(int* out) override;
    int GetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out) override;
    int GetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out) override;
    int GetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out) override;
    int MonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    int GetUnitCnt(int* out) override;
    int GetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out) override;
    int GetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out) override;
    int GetUnitDashBoardAtIdx(int position, tagOLWarnDashBoard_t* out) override;
    int GetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out) override;
    int CreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType) override;
    int UserUnit(const _taguuid_t* id) override;
    int RemoveUnit(const _taguuid_t* id) override;
    int ShareUnit(const _taguuid_t* id, int share) override;
    int SetUnitTitle(const _taguuid_t* id, const char16_t* title) override;
    int SetUnitDesc(const _taguuid_t* id, const char16_t* desc) override;
    int SetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType) override;
    int SetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board) override;
    // The End that belongs to this call takes no id, so it cannot pick one download out of
    // several.
    int BeginDownloadUnit(const _taguuid_t* id, IOLIFSearchSink* sink) override;
    int EndDownloadUnit() override;
    // Next, End and the getters below carry no handle either: they all refer to the one search
    // that the manager holds.
    int BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink) override;
    int NextSearchUnits() override;
    int EndSearchUnits() override;
    int GetSearchUnitsCnt(int* out) override;
    int GetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out) override;
    int GetSearchUnitsLastTime(int* out) override;
    int GetSearchUnitsLastSortKind(int* out) override;
};
