/*
 * Forwards warning-unit calls to the unit manager, which is reached through the controller's
 * warning manager and not its user manager. The slots cover monitor items, the user's units with
 * their dashboards, and the download and search of units. Each one is a single locked call, so a
 * sequence such as count followed by reads is not protected as a whole.
 */
#include "online/accounts/COLIFWrapperWarnMgrUnit.h"

#include "online/accounts/IOLIFWarnMgr.h"
#include "online/accounts/OLLockedCall.h"

namespace {

// The current warning-unit manager, or null.
IOLIFWarnUnitMgr* MgrOf(COLMgrCtrl* ctrl)
{
    // Two steps lead to the unit manager, and the first may yield null, so it is tested before the
    // second is taken.
    IOLIFWarnMgr* warn = ctrl->GetMgrWarn();
    return warn != nullptr ? warn->GetWarnUnitMgr() : nullptr;
}

// The template takes each slot's lambda by its own type, so no std::function is needed. The
// lambda's result must convert to int.
template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&MgrOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperWarnMgrUnit::GetRawMonitorItemCnt(int* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetRawMonitorItemCnt(out); });
}

// position is a place in the list, whereas GetRawMonitorItemById takes the item's id. Both are
// plain ints, so the compiler does not tell them apart.
int COLIFWrapperWarnMgrUnit::GetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetRawMonitorItemByIdx(position, out); });
}

int COLIFWrapperWarnMgrUnit::GetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetRawMonitorItemById(itemId, out); });
}

// The two ends of the range come from one locked call, so no other locked call can fall between
// reading min and max.
int COLIFWrapperWarnMgrUnit::GetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetNumberMonitorItemMinMaxValue(itemId, min, max); });
}

int COLIFWrapperWarnMgrUnit::GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetMonitorItemsInEnum(itemId, out); });
}

int COLIFWrapperWarnMgrUnit::MonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->MonitorValueToMonitorItemValue(itemId, value, out); });
}

int COLIFWrapperWarnMgrUnit::GetUnitCnt(int* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetUnitCnt(out); });
}

// Removing a unit can shift positions between two calls. Use the lookup by id when a unit must be
// found again later.
int COLIFWrapperWarnMgrUnit::GetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetUnitIdxInfoAtIdx(position, out); });
}

int COLIFWrapperWarnMgrUnit::GetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetUnitIdxInfo(id, out); });
}

int COLIFWrapperWarnMgrUnit::GetUnitDashBoardAtIdx(int position, tagOLWarnDashBoard_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetUnitDashBoardAtIdx(position, out); });
}

int COLIFWrapperWarnMgrUnit::GetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetUnitDashBoard(id, out); });
}

// There is no out parameter for the new unit's id, so a caller has to find the unit through the
// getters afterwards. title comes before desc, and both have the same type.
int COLIFWrapperWarnMgrUnit::CreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->CreateUnitWithDashBoard(board, title, desc, vehicleType); });
}

int COLIFWrapperWarnMgrUnit::UserUnit(const _taguuid_t* id)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->UserUnit(id); });
}

int COLIFWrapperWarnMgrUnit::RemoveUnit(const _taguuid_t* id)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->RemoveUnit(id); });
}

// share is passed on unchanged; its meaning is decided by the manager.
int COLIFWrapperWarnMgrUnit::ShareUnit(const _taguuid_t* id, int share)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->ShareUnit(id, share); });
}

// Title, description, vehicle type and dashboard are set by separate calls. When several change,
// each call's answer needs its own check, since an earlier change is not undone here if a later
// one fails.
int COLIFWrapperWarnMgrUnit::SetUnitTitle(const _taguuid_t* id, const char16_t* title)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->SetUnitTitle(id, title); });
}

int COLIFWrapperWarnMgrUnit::SetUnitDesc(const _taguuid_t* id, const char16_t* desc)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->SetUnitDesc(id, desc); });
}

int COLIFWrapperWarnMgrUnit::SetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->SetUnitVehicleType(id, vehicleType); });
}

int COLIFWrapperWarnMgrUnit::SetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->SetUnitDashBoard(id, board); });
}

// The sink is captured by the lambda just for this call, but the manager receives the pointer
// itself, so its lifetime has to satisfy the manager and not this slot.
int COLIFWrapperWarnMgrUnit::BeginDownloadUnit(const _taguuid_t* id, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->BeginDownloadUnit(id, sink); });
}

// Takes no id, so it refers to whatever download the manager has under way.
int COLIFWrapperWarnMgrUnit::EndDownloadUnit()
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->EndDownloadUnit(); });
}

// sortKind and pageSize are both ints, and their order matters: a page size of 20 goes second.
int COLIFWrapperWarnMgrUnit::BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->BeginSearchUnits(sortKind, pageSize, sink); });
}

// Neither sort kind nor page size is repeated, so the manager has to continue from what
// BeginSearchUnits was given.
int COLIFWrapperWarnMgrUnit::NextSearchUnits()
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->NextSearchUnits(); });
}

int COLIFWrapperWarnMgrUnit::EndSearchUnits()
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->EndSearchUnits(); });
}

int COLIFWrapperWarnMgrUnit::GetSearchUnitsCnt(int* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetSearchUnitsCnt(out); });
}

// Reads from the search result, not from the user's own units, which GetUnitIdxInfoAtIdx serves.
// Positions of one list do not apply to the other.
int COLIFWrapperWarnMgrUnit::GetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetSearchUnitIdxInfoAtIdx(position, out); });
}

int COLIFWrapperWarnMgrUnit::GetSearchUnitsLastTime(int* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetSearchUnitsLastTime(out); });
}

// Reads back the sort kind; there is no matching getter for the page size.
int COLIFWrapperWarnMgrUnit::GetSearchUnitsLastSortKind(int* out)
{
    return Locked([&](IOLIFWarnUnitMgr* m) { return m->GetSearchUnitsLastSortKind(out); });
}
