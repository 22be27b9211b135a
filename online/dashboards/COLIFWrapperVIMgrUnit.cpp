/*
 * Forwards calls about meter-board units, and the meters inside them, to the unit manager that the
 * controller currently provides. A method wraps its call in a lambda, Locked adds the resolver
 * UnitOf, and OLLockedCall runs the two together. Many meter reads come in four forms, with the
 * unit and the meter each given by index or by id; the form without a By suffix takes two ids. The
 * meter setters take ids only. Arguments and results pass through unchanged, and the state of
 * searches and downloads stays in the manager.
 */
#include "online/dashboards/COLIFWrapperVIMgrUnit.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFVIMgr.h"

namespace {

// The open meter-board manager's unit manager, or null.
IOLIFVIUnitMgr* UnitOf(COLMgrCtrl* ctrl)
{
    // This has to be the manager itself and not a COLIFWrapperVIMgr. That class hands back a
    // facade of this same type, so a call would lead into itself again without end.
    IOLIFVIMgr* vi = ctrl->GetMgrVI();
    // Either step can give null, and both cases reach OLLockedCall as the same null pointer.
    return vi != nullptr ? vi->GetVIUnitMgr() : nullptr;
}

// Keeps the choice of manager out of the methods below, so that a change to the lookup is made
// once in UnitOf. Each lambda has its own type, hence the template.
template <class TCall>
int Locked(TCall&& call)
{
    // Forwards the lambda as an rvalue when it came as a temporary. The lambdas refer to the
    // caller's parameters, so they must have finished when this returns.
    return OLLockedCall(&UnitOf, static_cast<TCall&&>(call));
}

}  // namespace

// Counts the raw monitor items, which are separate from the units counted by GetUnitCnt.
int COLIFWrapperVIMgrUnit::GetRawMonitorItemCnt(int* count)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetRawMonitorItemCnt(count); });
}

// Index and count come from different locked calls, so a loop over the items is not one atomic
// step.
int COLIFWrapperVIMgrUnit::GetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetRawMonitorItemByIdx(index, item); });
}

// The unsigned itemId is the key that the value and graphic type methods below take as well.
int COLIFWrapperVIMgrUnit::GetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetRawMonitorItemById(itemId, item); });
}

// Asks for both limits at once; two separate calls could be answered by different managers if a
// reload came between them.
int COLIFWrapperVIMgrUnit::GetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetNumberMonitorItemMinMaxValue(itemId, min, max); });
}

int COLIFWrapperVIMgrUnit::GetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMonitorItemsInEnum(itemId, values); });
}

// Converts by item id alone, with no meter involved.
int COLIFWrapperVIMgrUnit::MonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->MonitorValueToMonitorItemValue(itemId, value, out); });
}

// Adds the base info to the conversion above, so a caller can pass settings directly without a
// meter that already exists in a unit.
int COLIFWrapperVIMgrUnit::MonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->MonitorValueToMonitorItemValueByMeterBaseInfo(itemId, base, value, out); });
}

// Two different ints are in play: the return value is the status of the call, and the answer is
// written to supported.
int COLIFWrapperVIMgrUnit::IsSupportGraphicType(uint32_t itemId, int graphicType, int* supported)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsSupportGraphicType(itemId, graphicType, supported); });
}

int COLIFWrapperVIMgrUnit::GetUnitCnt(int* count)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetUnitCnt(count); });
}

// Reads the index record only; the dashboard has its own getter, so a list can be shown without
// fetching each board.
int COLIFWrapperVIMgrUnit::GetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetUnitIdxInfoAtIdx(index, info); });
}

// An id stays valid for its unit when others are removed, which makes it the better key to keep
// between calls.
int COLIFWrapperVIMgrUnit::GetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetUnitIdxInfo(unitId, info); });
}

// The board goes into a structure that the caller provides; this layer adds no copy of its own.
int COLIFWrapperVIMgrUnit::GetUnitDashBoardAtIdx(int index, tagOLVIDashBoard_t* board)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetUnitDashBoardAtIdx(index, board); });
}

int COLIFWrapperVIMgrUnit::GetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetUnitDashBoard(unitId, board); });
}

// The new unit's id is not returned, so it has to be read back afterwards. The vehicle type is
// unsigned here, while the diagnosis unit facade takes it as int32_t.
int COLIFWrapperVIMgrUnit::CreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->CreateUnitWithDashBoard(board, title, desc, vehicleType); });
}

int COLIFWrapperVIMgrUnit::UserUnit(const _taguuid_t* unitId)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->UserUnit(unitId); });
}

int COLIFWrapperVIMgrUnit::RemoveUnit(const _taguuid_t* unitId)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->RemoveUnit(unitId); });
}

// A plain int serves as the flag and reaches the manager exactly as given.
int COLIFWrapperVIMgrUnit::ShareUnit(const _taguuid_t* unitId, int shared)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->ShareUnit(unitId, shared); });
}

// Takes a whole board in one call, whereas the SetMeter methods further down each name a single
// meter.
int COLIFWrapperVIMgrUnit::SetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetUnitDashBoard(unitId, board); });
}

int COLIFWrapperVIMgrUnit::SetUnitTitle(const _taguuid_t* unitId, const char16_t* title)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetUnitTitle(unitId, title); });
}

int COLIFWrapperVIMgrUnit::SetUnitDesc(const _taguuid_t* unitId, const char16_t* desc)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetUnitDesc(unitId, desc); });
}

// Changes the type that CreateUnitWithDashBoard first set, using the same unsigned type.
int COLIFWrapperVIMgrUnit::SetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetUnitVehicleType(unitId, vehicleType); });
}

// picFile is a char string, unlike the char16_t title and description.
int COLIFWrapperVIMgrUnit::SetUnitSamplePic(const _taguuid_t* unitId, const char* picFile)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetUnitSamplePic(unitId, picFile); });
}

// Gives the count that belongs with the meterIdx of the forms that take a unit index.
int COLIFWrapperVIMgrUnit::GetMeterCntInUnitAtIdx(int unitIdx, int* count)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterCntInUnitAtIdx(unitIdx, count); });
}

int COLIFWrapperVIMgrUnit::GetMeterCntInUnit(const _taguuid_t* unitId, int* count)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterCntInUnit(unitId, count); });
}

// Both arguments are ints, unit first. For example, unitIdx 2 and meterIdx 5 ask about meter 5 of
// unit 2; swapped, they would ask about meter 2 of unit 5 and still compile.
int COLIFWrapperVIMgrUnit::IsMeterShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterShowedInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, shown); });
}

// Suits a caller that walks the units by index but remembers a meter by its id.
int COLIFWrapperVIMgrUnit::IsMeterShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterShowedInUnitByUnitIdxMeterId(unitIdx, meterId, shown); });
}

// The reverse mix: the unit is fixed by id and the meters are walked by index.
int COLIFWrapperVIMgrUnit::IsMeterShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterShowedInUnitByUnitIdMeterIdx(unitId, meterIdx, shown); });
}

// With two ids the answer does not depend on list order, but both have the same type, so unit must
// stay before meter.
int COLIFWrapperVIMgrUnit::IsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterShowedInUnit(unitId, meterId, shown); });
}

// The four outputs are told apart only by order: 1, 2, 4, 16. There is no output for 8, so the
// numbers cannot be used as a running position. Each one has a setter of matching number below.
int COLIFWrapperVIMgrUnit::IsMeterStatValueShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterStatValueShowedInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, shown1, shown2, shown4, shown16); });
}

int COLIFWrapperVIMgrUnit::IsMeterStatValueShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterStatValueShowedInUnitByUnitIdxMeterId(unitIdx, meterId, shown1, shown2, shown4, shown16); });
}

int COLIFWrapperVIMgrUnit::IsMeterStatValueShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterStatValueShowedInUnitByUnitIdMeterIdx(unitId, meterIdx, shown1, shown2, shown4, shown16); });
}

// Reads the four flags in one locked call, while changing them takes one setter call for each
// flag.
int COLIFWrapperVIMgrUnit::IsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterStatValueShowedInUnit(unitId, meterId, shown1, shown2, shown4, shown16); });
}

// Asks about the title's visibility only; the text comes from GetMeterShowTitleInUnit and its
// index forms.
int COLIFWrapperVIMgrUnit::IsMeterTitleShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterTitleShowedInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, shown); });
}

int COLIFWrapperVIMgrUnit::IsMeterTitleShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterTitleShowedInUnitByUnitIdxMeterId(unitIdx, meterId, shown); });
}

int COLIFWrapperVIMgrUnit::IsMeterTitleShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterTitleShowedInUnitByUnitIdMeterIdx(unitId, meterIdx, shown); });
}

int COLIFWrapperVIMgrUnit::IsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterTitleShowedInUnit(unitId, meterId, shown); });
}

// The word Unit has two meanings here: the first belongs to the meter, the second is the unit that
// contains the meter and is chosen by unitIdx.
int COLIFWrapperVIMgrUnit::IsMeterUnitShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterUnitShowedInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, shown); });
}

int COLIFWrapperVIMgrUnit::IsMeterUnitShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterUnitShowedInUnitByUnitIdxMeterId(unitIdx, meterId, shown); });
}

int COLIFWrapperVIMgrUnit::IsMeterUnitShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterUnitShowedInUnitByUnitIdMeterIdx(unitId, meterIdx, shown); });
}

int COLIFWrapperVIMgrUnit::IsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterUnitShowedInUnit(unitId, meterId, shown); });
}

// Reads the position as one structure, the same type that SetMeterPosInfoInUnit and
// CreateMeterInUnit take.
int COLIFWrapperVIMgrUnit::GetMeterPosInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterPosInfo_t* pos)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterPosInfoInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, pos); });
}

int COLIFWrapperVIMgrUnit::GetMeterPosInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterPosInfoInUnitByUnitIdxMeterId(unitIdx, meterId, pos); });
}

int COLIFWrapperVIMgrUnit::GetMeterPosInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterPosInfo_t* pos)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterPosInfoInUnitByUnitIdMeterIdx(unitId, meterIdx, pos); });
}

int COLIFWrapperVIMgrUnit::GetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterPosInfoInUnit(unitId, meterId, pos); });
}

// The type comes back as an int, which can be compared with what
// GetMeterSupportGraphicTypeByIdxInUnit lists for the meter.
int COLIFWrapperVIMgrUnit::GetMeterGraphicTypeInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* type)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterGraphicTypeInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, type); });
}

int COLIFWrapperVIMgrUnit::GetMeterGraphicTypeInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* type)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterGraphicTypeInUnitByUnitIdxMeterId(unitIdx, meterId, type); });
}

int COLIFWrapperVIMgrUnit::GetMeterGraphicTypeInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* type)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterGraphicTypeInUnitByUnitIdMeterIdx(unitId, meterIdx, type); });
}

int COLIFWrapperVIMgrUnit::GetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterGraphicTypeInUnit(unitId, meterId, type); });
}

// Fetches one info structure in a single locked call, so its contents are read together rather
// than through several getters.
int COLIFWrapperVIMgrUnit::GetMeterInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterInfoInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, info); });
}

int COLIFWrapperVIMgrUnit::GetMeterInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterInfoInUnitByUnitIdxMeterId(unitIdx, meterId, info); });
}

int COLIFWrapperVIMgrUnit::GetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterInfoInUnitByUnitIdMeterIdx(unitId, meterIdx, info); });
}

int COLIFWrapperVIMgrUnit::GetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterInfoInUnit(unitId, meterId, info); });
}

// Needs no item id, unlike MonitorValueToMonitorItemValue, because the meter is named instead. The
// input value is const and the result goes to out.
int COLIFWrapperVIMgrUnit::MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(int unitIdx, int meterIdx, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(unitIdx, meterIdx, value, out); });
}

int COLIFWrapperVIMgrUnit::MeterMonitorValueToMonitorItemValueByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->MeterMonitorValueToMonitorItemValueByUnitIdxMeterId(unitIdx, meterId, value, out); });
}

int COLIFWrapperVIMgrUnit::MeterMonitorValueToMonitorItemValueByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->MeterMonitorValueToMonitorItemValueByUnitIdMeterIdx(unitId, meterIdx, value, out); });
}

// The form to use when the board may be edited between calls, since neither key is a list
// position.
int COLIFWrapperVIMgrUnit::MeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->MeterMonitorValueToMonitorItemValue(unitId, meterId, value, out); });
}

// Yields the text, whereas IsMeterTitleShowedInUnit yields only whether it is shown; a caller that
// draws a title needs both.
int COLIFWrapperVIMgrUnit::GetMeterShowTitleInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* title)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowTitleInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, title); });
}

int COLIFWrapperVIMgrUnit::GetMeterShowTitleInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* title)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowTitleInUnitByUnitIdxMeterId(unitIdx, meterId, title); });
}

int COLIFWrapperVIMgrUnit::GetMeterShowTitleInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* title)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowTitleInUnitByUnitIdMeterIdx(unitId, meterIdx, title); });
}

int COLIFWrapperVIMgrUnit::GetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowTitleInUnit(unitId, meterId, title); });
}

// The output named unit is text belonging to the meter, not an id of the unit that holds it.
int COLIFWrapperVIMgrUnit::GetMeterShowUnitInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* unit)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowUnitInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, unit); });
}

int COLIFWrapperVIMgrUnit::GetMeterShowUnitInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* unit)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowUnitInUnitByUnitIdxMeterId(unitIdx, meterId, unit); });
}

int COLIFWrapperVIMgrUnit::GetMeterShowUnitInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* unit)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowUnitInUnitByUnitIdMeterIdx(unitId, meterIdx, unit); });
}

int COLIFWrapperVIMgrUnit::GetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterShowUnitInUnit(unitId, meterId, unit); });
}

// Three ints follow the unit id and are easy to mix up: with 4, 1, 2 the position is 4, shown is 1
// and the graphic type is 2. The new meter's id is not returned, so it has to be looked up before
// any setter can be used on it.
int COLIFWrapperVIMgrUnit::CreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType, const tagOLVIMeterPosInfo_t* pos, uint32_t itemId)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->CreateMeterInUnit(unitId, position, shown, graphicType, pos, itemId); });
}

int COLIFWrapperVIMgrUnit::RemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->RemoveMeterInUnit(unitId, meterId); });
}

// Takes two meter ids within one unit, whereas the exchange methods of the vehicle facades take
// two positions.
int COLIFWrapperVIMgrUnit::ExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->ExchangeMeterInUnit(unitId, meterId1, meterId2); });
}

// Mixes the two kinds of key: the meter is named by id, its target by a position.
int COLIFWrapperVIMgrUnit::ReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->ReplaceMeterInUnit(unitId, meterId, position); });
}

// Index-based callers have to find the ids first, as there are no setter forms that take
// positions.
int COLIFWrapperVIMgrUnit::SetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterShowedInUnit(unitId, meterId, shown); });
}

// Has the same parameters as its three siblings below; only the number in the name decides which
// flag is meant, so check it when copying a line.
int COLIFWrapperVIMgrUnit::SetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterStatValue1ShowedInUnit(unitId, meterId, shown); });
}

int COLIFWrapperVIMgrUnit::SetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterStatValue2ShowedInUnit(unitId, meterId, shown); });
}

int COLIFWrapperVIMgrUnit::SetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterStatValue4ShowedInUnit(unitId, meterId, shown); });
}

int COLIFWrapperVIMgrUnit::SetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterStatValue16ShowedInUnit(unitId, meterId, shown); });
}

int COLIFWrapperVIMgrUnit::SetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterTitleShowedInUnit(unitId, meterId, shown); });
}

// Concerns the visibility of the meter's own unit label; the unit that contains the meter is
// merely the place to look.
int COLIFWrapperVIMgrUnit::SetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterUnitShowedInUnit(unitId, meterId, shown); });
}

// Sets the whole position structure, so a caller that wants to alter one field should first read
// the current one with GetMeterPosInfoInUnit.
int COLIFWrapperVIMgrUnit::SetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterPosInfo_t* pos)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterPosInfoInUnit(unitId, meterId, pos); });
}

// IsMeterSupportGraphicTypeInUnit takes the same three arguments and can be asked beforehand; this
// method makes no such check itself.
int COLIFWrapperVIMgrUnit::SetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterGraphicTypeInUnit(unitId, meterId, graphicType); });
}

// Takes the same base structure as MonitorValueToMonitorItemValueByMeterBaseInfo, so settings can
// be tried there before they are stored.
int COLIFWrapperVIMgrUnit::SetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLVIMeterBaseInfo_t* base)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->SetMeterBaseInfoInUnit(unitId, meterId, base); });
}

// Three ints in a row name the unit, the meter and then the kind; the answer is written to
// supported and not returned.
int COLIFWrapperVIMgrUnit::IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int kind, int* supported)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(unitIdx, meterIdx, kind, supported); });
}

int COLIFWrapperVIMgrUnit::IsMeterSupportStatValueInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int kind, int* supported)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterSupportStatValueInUnitByUnitIdxMeterId(unitIdx, meterId, kind, supported); });
}

int COLIFWrapperVIMgrUnit::IsMeterSupportStatValueInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int kind, int* supported)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterSupportStatValueInUnitByUnitIdMeterIdx(unitId, meterIdx, kind, supported); });
}

int COLIFWrapperVIMgrUnit::IsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind, int* supported)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterSupportStatValueInUnit(unitId, meterId, kind, supported); });
}

// Differs from IsSupportGraphicType in its key: that one asks about a monitor item, this one about
// a meter that already exists.
int COLIFWrapperVIMgrUnit::IsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType, int* supported)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->IsMeterSupportGraphicTypeInUnit(unitId, meterId, graphicType, supported); });
}

// Gives the count for one meter; use it with the getter below and the same two ids.
int COLIFWrapperVIMgrUnit::GetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterSupportGraphicTypeCntInUnit(unitId, meterId, count); });
}

// Here index is a place in the meter's list of supported types and graphicType is the type found
// there; only the second is fit for SetMeterGraphicTypeInUnit.
int COLIFWrapperVIMgrUnit::GetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index, int* graphicType)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetMeterSupportGraphicTypeByIdxInUnit(unitId, meterId, index, graphicType); });
}

// Opens the search whose later steps take no arguments. The sink is passed by pointer and is not
// owned here, and the lock is taken for this call, not for the length of the search.
int COLIFWrapperVIMgrUnit::BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->BeginSearchUnits(sortKind, pageSize, sink); });
}

int COLIFWrapperVIMgrUnit::NextSearchUnits()
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->NextSearchUnits(); });
}

// Closes the sequence begun by BeginSearchUnits; nothing here calls it on the caller's behalf.
int COLIFWrapperVIMgrUnit::EndSearchUnits()
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->EndSearchUnits(); });
}

int COLIFWrapperVIMgrUnit::GetSearchUnitsCnt(int* count)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetSearchUnitsCnt(count); });
}

// The index is a place among the search results, so its limit is the count from GetSearchUnitsCnt
// and not the one from GetUnitCnt.
int COLIFWrapperVIMgrUnit::GetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetSearchUnitIdxInfoAtIdx(index, info); });
}

int COLIFWrapperVIMgrUnit::GetSearchUnitsLastTime(int* time)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetSearchUnitsLastTime(time); });
}

// Gives back a sort kind in the same int form that BeginSearchUnits takes.
int COLIFWrapperVIMgrUnit::GetSearchUnitsLastSortKind(int* sortKind)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->GetSearchUnitsLastSortKind(sortKind); });
}

// Uses the same sink type as the search but has its own closing call, EndDownloadUnit, so ending a
// search does not stand in for it.
int COLIFWrapperVIMgrUnit::BeginDownloadUnit(const _taguuid_t* unitId, IOLIFSearchSink* sink)
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->BeginDownloadUnit(unitId, sink); });
}

int COLIFWrapperVIMgrUnit::EndDownloadUnit()
{
    return Locked([&](IOLIFVIUnitMgr* m) { return m->EndDownloadUnit(); });
}
