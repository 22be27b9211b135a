/*
 * Offers the account's meter-board units, the monitor items their meters can show and the search
 * for units as flat functions. Each function packs its arguments into a lambda and passes it to
 * Call, which finds the unit manager and returns the lambda's code; the arguments go on as they
 * came. Results are written through out pointers, so the code has to be checked before they are
 * read. Searches and downloads are bracketed by begin and end calls, and each such pair shares one
 * stored wrapper id.
 */
#include "online/dashboards/OLVIUnitApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/dashboards/IOLIFVIMgr.h"
#include "online/dashboards/IOLIFVIUnitMgr.h"

namespace {

// The wrapper ids of the running search and download (0: none).
int g_searchSinkId = 0;
// Kept apart from the search's id, so beginning or ending one does not overwrite the other's.
int g_downloadSinkId = 0;

// A call on the unit facade (IOLIFCtrl slot 1, then sub-getter 2); -7 while
// the controller has no meter-board facade.
template <class TCall>
int Call(TCall&& call)
{
    // The lambda holds references to its caller's arguments, so it has to run before this returns
    // and must not be kept for later.
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetVIMgr, &IOLIFVIMgr::GetVIUnitMgr);
}

}  // namespace

int OLVIUnitGetRawMonitorItemCnt(int* count)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetRawMonitorItemCnt(count); });
}

// Reaches an item by its place in the list, for walking it with the count from
// OLVIUnitGetRawMonitorItemCnt; the function below takes the item's id instead. The two numbers
// are not interchangeable.
int OLVIUnitGetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetRawMonitorItemByIdx(index, item); });
}

int OLVIUnitGetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetRawMonitorItemById(itemId, item); });
}

// Both limits come from one call, so they belong to the same state of the item.
int OLVIUnitGetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetNumberMonitorItemMinMaxValue(itemId, min, max); });
}

// No capacity goes with values, so the caller's buffer must already be large enough for what the
// manager writes.
int OLVIUnitGetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMonitorItemsInEnum(itemId, values); });
}

// Converts with the item id alone. Use the variant below when display settings should count, or
// OLVIUnitMeterMonitorValueToMonitorItemValue when the meter already exists in a unit.
int OLVIUnitMonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->MonitorValueToMonitorItemValue(itemId, value, out); });
}

// The settings come from the caller, so no unit or meter id is needed and settings not yet stored
// in a meter can be tried.
int OLVIUnitMonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->MonitorValueToMonitorItemValueByMeterBaseInfo(itemId, base, value, out); });
}

// Asks about a monitor item; OLVIUnitIsMeterSupportGraphicTypeInUnit asks the same about a meter
// already in a unit.
int OLVIUnitIsSupportGraphicType(uint32_t itemId, int graphicType, int* supported)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsSupportGraphicType(itemId, graphicType, supported); });
}

int OLVIUnitGetUnitCnt(int* count)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetUnitCnt(count); });
}

// The record carries the unit's id, which the functions taking unitId need, so a walk over the
// units starts here.
int OLVIUnitGetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetUnitIdxInfoAtIdx(index, info); });
}

int OLVIUnitGetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetUnitIdxInfo(unitId, info); });
}

int OLVIUnitGetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetUnitDashBoard(unitId, board); });
}

// The new unit's id is not handed back; a caller that needs it has to find the unit through the
// index functions.
int OLVIUnitCreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->CreateUnitWithDashBoard(board, title, desc, vehicleType); });
}

int OLVIUnitUserUnit(const _taguuid_t* unitId)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->UserUnit(unitId); });
}

int OLVIUnitRemoveUnit(const _taguuid_t* unitId)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->RemoveUnit(unitId); });
}

// shared is passed on as the int it is, not reduced to 0 or 1 here.
int OLVIUnitShareUnit(const _taguuid_t* unitId, int shared)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->ShareUnit(unitId, shared); });
}

// This and the four setters after it each change one property of the unit, so an edit of several
// properties is several calls, and any of them can fail on its own.
int OLVIUnitSetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetUnitDashBoard(unitId, board); });
}

int OLVIUnitSetUnitTitle(const _taguuid_t* unitId, const char16_t* title)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetUnitTitle(unitId, title); });
}

int OLVIUnitSetUnitDesc(const _taguuid_t* unitId, const char16_t* desc)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetUnitDesc(unitId, desc); });
}

int OLVIUnitSetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetUnitVehicleType(unitId, vehicleType); });
}

// The path is narrow text, unlike the UTF-16 title and description.
int OLVIUnitSetUnitSamplePic(const _taguuid_t* unitId, const char* picFile)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetUnitSamplePic(unitId, picFile); });
}

int OLVIUnitGetMeterCntInUnit(const _taguuid_t* unitId, int* count)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterCntInUnit(unitId, count); });
}

int OLVIUnitIsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsMeterShowedInUnit(unitId, meterId, shown); });
}

// Four flags are read in one call, each into its own int, while writing them takes one call per
// flag. The numbers in the parameter names match those in the setters' names.
int OLVIUnitIsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsMeterStatValueShowedInUnit(unitId, meterId, shown1, shown2, shown4, shown16); });
}

int OLVIUnitIsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsMeterTitleShowedInUnit(unitId, meterId, shown); });
}

int OLVIUnitIsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsMeterUnitShowedInUnit(unitId, meterId, shown); });
}

// The edges are fractions of the canvas: on a board 800 wide, a left edge of 0.25 and a right edge
// of 0.75 mean 200 to 600. OLVIUnitGetUnitDashBoard gives the width and height to multiply by.
int OLVIUnitGetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterPosInfoInUnit(unitId, meterId, pos); });
}

int OLVIUnitGetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterGraphicTypeInUnit(unitId, meterId, type); });
}

// Finds a meter by its place in the unit; the record filled in carries the meter's id, which the
// other meter functions ask for.
int OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterInfoInUnitByUnitIdMeterIdx(unitId, meterIdx, info); });
}

int OLVIUnitGetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterInfoInUnit(unitId, meterId, info); });
}

// The meter is named by unit and meter id, so neither the item id nor the display settings are
// passed.
int OLVIUnitMeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->MeterMonitorValueToMonitorItemValue(unitId, meterId, value, out); });
}

// No length is passed, so the buffer must suit what the manager writes; the title field of
// tagOLVIMeterBaseInfo_t has 32 entries.
int OLVIUnitGetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterShowTitleInUnit(unitId, meterId, title); });
}

// As with the title, the buffer's size is not passed; the record's unit field has 16 entries, so
// the two buffers differ in length.
int OLVIUnitGetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterShowUnitInUnit(unitId, meterId, unit); });
}

// Takes place, visibility, graphic type and item together, but no display settings; those are set
// afterwards with OLVIUnitSetMeterBaseInfoInUnit. The new meter's id is not returned.
int OLVIUnitCreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType, const tagOLVIMeterPosInfo_t* pos, uint32_t itemId)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->CreateMeterInUnit(unitId, position, shown, graphicType, pos, itemId); });
}

int OLVIUnitRemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->RemoveMeterInUnit(unitId, meterId); });
}

// Both meters are named by id, so the caller need not know their places.
int OLVIUnitExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->ExchangeMeterInUnit(unitId, meterId1, meterId2); });
}

// Takes one meter id and a position, not a second meter id.
int OLVIUnitReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->ReplaceMeterInUnit(unitId, meterId, position); });
}

int OLVIUnitSetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterShowedInUnit(unitId, meterId, shown); });
}

// One of four setters that differ only in the flag they reach; the manager has a separate method
// for each, so a flag cannot be chosen by a number at run time.
int OLVIUnitSetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterStatValue1ShowedInUnit(unitId, meterId, shown); });
}

int OLVIUnitSetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterStatValue2ShowedInUnit(unitId, meterId, shown); });
}

int OLVIUnitSetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterStatValue4ShowedInUnit(unitId, meterId, shown); });
}

int OLVIUnitSetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterStatValue16ShowedInUnit(unitId, meterId, shown); });
}

// Concerns whether the title is shown, not its text, which is part of the display settings.
int OLVIUnitSetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterTitleShowedInUnit(unitId, meterId, shown); });
}

int OLVIUnitSetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterUnitShowedInUnit(unitId, meterId, shown); });
}

// Expects fractions of the board, as OLVIUnitGetMeterPosInfoInUnit gives them, so pixel values
// must first be divided by the board's width or height: 200 on a width of 800 becomes 0.25.
int OLVIUnitSetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterPosInfo_t* pos)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterPosInfoInUnit(unitId, meterId, pos); });
}

// Support for a type can be asked first with OLVIUnitIsMeterSupportGraphicTypeInUnit.
int OLVIUnitSetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterGraphicTypeInUnit(unitId, meterId, graphicType); });
}

// The settings travel as one whole record, so to alter a single value, start from the baseInfo
// read with OLVIUnitGetMeterInfoInUnit and change it there.
int OLVIUnitSetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterBaseInfo_t* base)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->SetMeterBaseInfoInUnit(unitId, meterId, base); });
}

int OLVIUnitIsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind, int* supported)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsMeterSupportStatValueInUnit(unitId, meterId, kind, supported); });
}

int OLVIUnitIsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType, int* supported)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->IsMeterSupportGraphicTypeInUnit(unitId, meterId, graphicType, supported); });
}

// The count goes with the index function below; together they list the graphic types of a meter
// without trying each type in turn.
int OLVIUnitGetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterSupportGraphicTypeCntInUnit(unitId, meterId, count); });
}

int OLVIUnitGetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index, int* graphicType)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetMeterSupportGraphicTypeByIdxInUnit(unitId, meterId, index, graphicType); });
}

// The manager is handed a COLSearchSinkWrapper in place of the caller's C sink, and the id kept in
// g_searchSinkId links this call to OLVIUnitEndSearchUnits.
int OLVIUnitBeginSearchUnits(int sortKind, int pageSize, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFVIUnitMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchSinkId, sink,
                                                 [&](COLSearchSinkWrapper* wrapper) { return f->BeginSearchUnits(sortKind, pageSize, wrapper); });
    });
}

// Carries no page size, sort kind or sink, as those were fixed when the search began.
int OLVIUnitNextSearchUnits()
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->NextSearchUnits(); });
}

// The manager's end call is passed as a callable instead of being run first, which leaves its
// order against the handling of the stored id to OLFlatEnd.
int OLVIUnitEndSearchUnits()
{
    return Call([&](IOLIFVIUnitMgr* f) { return OLFlatEnd(&g_searchSinkId, [&] { return f->EndSearchUnits(); }); });
}

int OLVIUnitGetSearchUnitsCnt(int* count)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetSearchUnitsCnt(count); });
}

// Fills the same record as the account's own units, but index counts in the search results, so it
// must not be used with OLVIUnitGetUnitIdxInfoAtIdx.
int OLVIUnitGetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetSearchUnitIdxInfoAtIdx(index, info); });
}

int OLVIUnitGetSearchUnitsLastTime(int* time)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetSearchUnitsLastTime(time); });
}

int OLVIUnitGetSearchUnitsLastSortKind(int* sortKind)
{
    return Call([&](IOLIFVIUnitMgr* f) { return f->GetSearchUnitsLastSortKind(sortKind); });
}

// Uses the same wrapper type as the search but its own id, so it must be closed with
// OLVIUnitEndDownloadUnit, not with the search's end call.
int OLVIUnitBeginDownloadUnit(const _taguuid_t* unitId, const tagOLIFSearchSink_t* sink)
{
    return Call([&](IOLIFVIUnitMgr* f) {
        return OLFlatBegin<COLSearchSinkWrapper>(&g_downloadSinkId, sink,
                                                 [&](COLSearchSinkWrapper* wrapper) { return f->BeginDownloadUnit(unitId, wrapper); });
    });
}

// Works on the download's id alone; an open search needs its own end call.
int OLVIUnitEndDownloadUnit()
{
    return Call([&](IOLIFVIUnitMgr* f) { return OLFlatEnd(&g_downloadSinkId, [&] { return f->EndDownloadUnit(); }); });
}
