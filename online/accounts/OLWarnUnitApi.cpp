/*
 * Gives C callers access to the warning managers. Each function wraps its arguments in a lambda
 * and hands it to Units or Vehicles, which reach the right manager through the controller's
 * warning facade. Plain calls go straight to the manager's method. Downloads and searches also
 * turn the caller's sink record into a wrapper object, and the wrapper's id is kept in a
 * file-level variable from Begin until End. Those two ids are the only state here.
 */
#include "online/accounts/OLWarnUnitApi.h"

#include "online/accounts/IOLIFWarnMgr.h"
#include "online/accounts/IOLIFWarnUnitMgr.h"
#include "online/accounts/IOLIFWarnVehicleUnitMgr.h"
#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLSearchSinkWrapper.h"

namespace {

// Wrapper ids of the running download and search (0: none).
int g_downloadWrapperId = 0;
// Kept apart from the download's id, so that ending a search leaves a running download's wrapper
// alone and the other way round. Both ids are shared by all callers in the process.
int g_searchWrapperId = 0;

// Calls on the warning facade's parts (IOLIFCtrl slot 3); -7 while the
// controller has none.
template <class TCall>
int Units(TCall&& call)
{
    // The two member pointers are the path to follow: controller to warning facade, facade to unit
    // manager. The first argument is the answer when that path cannot be walked.
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetWarnMgr, &IOLIFWarnMgr::GetWarnUnitMgr);
}

// The same path as Units with the vehicle lists as its last step, for the functions that take a
// vehicle id.
template <class TCall>
int Vehicles(TCall&& call)
{
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetWarnMgr, &IOLIFWarnMgr::GetWarnVehicleUnitMgr);
}

}  // namespace

// The lambda here and in the functions below holds the arguments by reference, so it may run only
// during the call and must not be stored.
int OLWarnUnitGetRawMonitorItemCnt(int* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetRawMonitorItemCnt(out); });
}

int OLWarnUnitGetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetRawMonitorItemByIdx(position, out); });
}

int OLWarnUnitGetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetRawMonitorItemById(itemId, out); });
}

int OLWarnUnitGetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetNumberMonitorItemMinMaxValue(itemId, min, max); });
}

// No length goes with out, so the caller has to settle beforehand how many entries it can take.
int OLWarnUnitGetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetMonitorItemsInEnum(itemId, out); });
}

int OLWarnUnitMonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->MonitorValueToMonitorItemValue(itemId, value, out); });
}

int OLWarnUnitGetUnitCnt(int* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetUnitCnt(out); });
}

int OLWarnUnitGetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetUnitIdxInfoAtIdx(position, out); });
}

int OLWarnUnitGetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetUnitIdxInfo(id, out); });
}

// The rule arrays in the filled record belong to the caller, who releases them with
// OLFreeWarnDashBoard.
int OLWarnUnitGetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetUnitDashBoard(id, out); });
}

int OLWarnUnitCreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title, const char16_t* desc, uint32_t vehicleType)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->CreateUnitWithDashBoard(board, title, desc, vehicleType); });
}

int OLWarnUnitUserUnit(const _taguuid_t* id)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->UserUnit(id); });
}

int OLWarnUnitRemoveUnit(const _taguuid_t* id)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->RemoveUnit(id); });
}

int OLWarnUnitShareUnit(const _taguuid_t* id, int share)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->ShareUnit(id, share); });
}

int OLWarnUnitSetUnitTitle(const _taguuid_t* id, const char16_t* title)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->SetUnitTitle(id, title); });
}

int OLWarnUnitSetUnitDesc(const _taguuid_t* id, const char16_t* desc)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->SetUnitDesc(id, desc); });
}

int OLWarnUnitSetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->SetUnitVehicleType(id, vehicleType); });
}

int OLWarnUnitSetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->SetUnitDashBoard(id, board); });
}

int OLWarnUnitBeginDownloadUnit(const _taguuid_t* id, const tagOLIFSearchSink_t* sink)
{
    return Units([&](IOLIFWarnUnitMgr* f) {
        // Tested before OLFlatBegin, so a null id answers -4 without touching the wrapper of a
        // download already running. The test sits inside the lambda, so a missing manager is
        // answered first, with -7.
        if (id == nullptr) {
            return -4;
        }
        // The manager takes a sink object, not the C record, hence the wrapper type. Its id goes
        // to g_downloadWrapperId, the same variable OLWarnUnitEndDownloadUnit passes on.
        return OLFlatBegin<COLSearchSinkWrapper>(&g_downloadWrapperId, sink,
                                                 [&](COLSearchSinkWrapper* w) { return f->BeginDownloadUnit(id, w); });
    });
}

int OLWarnUnitEndDownloadUnit(void)
{
    return Units([&](IOLIFWarnUnitMgr* f) {
        // The manager's End goes through OLFlatEnd together with the stored id; calling
        // EndDownloadUnit directly would leave the wrapper out of the ending.
        return OLFlatEnd(&g_downloadWrapperId, [&] { return f->EndDownloadUnit(); });
    });
}

int OLWarnUnitBeginSearchUnits(int sortKind, int pageSize, const tagOLIFSearchSink_t* sink)
{
    return Units([&](IOLIFWarnUnitMgr* f) {
        // Same pattern as the download, with the search's own id. There is no argument check here;
        // sortKind and pageSize reach the manager as given.
        return OLFlatBegin<COLSearchSinkWrapper>(&g_searchWrapperId, sink, [&](COLSearchSinkWrapper* w) {
            return f->BeginSearchUnits(sortKind, pageSize, w);
        });
    });
}

int OLWarnUnitNextSearchUnits(void)
{
    // Takes no sink, because further results belong to the search begun before; it therefore has
    // its place between Begin and End.
    return Units([&](IOLIFWarnUnitMgr* f) { return f->NextSearchUnits(); });
}

int OLWarnUnitEndSearchUnits(void)
{
    return Units([&](IOLIFWarnUnitMgr* f) {
        // Must use the id that OLWarnUnitBeginSearchUnits filled, not the download's.
        return OLFlatEnd(&g_searchWrapperId, [&] { return f->EndSearchUnits(); });
    });
}

int OLWarnUnitGetSearchUnitsCnt(int* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetSearchUnitsCnt(out); });
}

int OLWarnUnitGetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetSearchUnitIdxInfoAtIdx(position, out); });
}

int OLWarnUnitGetSearchUnitsLastTime(int* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetSearchUnitsLastTime(out); });
}

int OLWarnUnitGetSearchUnitsLastSortKind(int* out)
{
    return Units([&](IOLIFWarnUnitMgr* f) { return f->GetSearchUnitsLastSortKind(out); });
}

// From here on the calls concern one vehicle's list of units and go through Vehicles; the units
// themselves are read and changed by the functions above.
int OLWarnVehicleUnitGetUnitCntInVehicle(const _taguuid_t* vehicle, int* out)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->GetUnitCntInVehicle(vehicle, out); });
}

// Despite its name this yields only the unit's id. Title, description and the rest come from
// OLWarnUnitGetUnitIdxInfo with that id.
int OLWarnVehicleUnitGetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->GetUnitIdxInfoInVehicle(vehicle, position, out); });
}

int OLWarnVehicleUnitHasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->HasUnitInVehicle(vehicle, unit, out); });
}

int OLWarnVehicleUnitInsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->InsertUnitToVehicle(vehicle, unit, position); });
}

int OLWarnVehicleUnitRemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->RemoveUnitInVehicle(vehicle, unit); });
}

// Addresses the entries by int, as does the replace call below, whereas insert and remove name the
// unit by its id.
int OLWarnVehicleUnitExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->ExchangeUnitInVehicle(vehicle, a, b); });
}

int OLWarnVehicleUnitReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    return Vehicles([&](IOLIFWarnVehicleUnitMgr* f) { return f->ReplaceUnitInVehicle(vehicle, from, to); });
}
