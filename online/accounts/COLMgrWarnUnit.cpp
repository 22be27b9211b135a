/*
 * Serves the interface's calls on the account's warning units by passing them to the core's unit
 * control, converting records between the core's and the interface's layouts on the way. Open
 * takes that control from the core and starts the cloud workers held in m_family; Run steps them
 * until Close. Calls that read or change units also pass UnitGate, which refuses them until the
 * family reports the units ready. Monitor item, search and download calls need only an open
 * manager. Units fetched from the core are held for one call and released before it returns.
 */
#include "online/accounts/COLMgrWarnUnit.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "online/accounts/OLWarnRawMonitorItems.h"
#include "online/accounts/OLWarnRuleConvert.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLRecordConverters.h"

using namespace Obd2Core;

namespace {

constexpr int kKindWarningUnit = 1;
// The core lists at most this many values of an enumeration item.
constexpr int kCoreEnumRoom = 17;
// Largest range an enumeration query converts.
constexpr int kMaxEnumRange = 4096;

// A real value is cut toward zero, so 3.9 gives 3 and -2.5 gives -2.
int IntegerOf(const tagMonitorValue_t& v)
{
    return v.iKind == MONITOR_VALUE_REAL ? static_cast<int>(v.dValue) : v.iValue;
}

}  // namespace

COLMgrWarnUnit::COLMgrWarnUnit()
    : m_bOpened(0), m_pCtrl(nullptr), m_pCoreOverride(nullptr), m_pStorageOverride(nullptr)
{
}

COLMgrWarnUnit::~COLMgrWarnUnit() { Close(); }

// Null when no override is set and no controller is there; Open passes the result on to the
// family.
IOLCBSMgrSink* COLMgrWarnUnit::Storage()
{
    if (m_pStorageOverride != nullptr) {
        return m_pStorageOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetStorage() : nullptr;
}

ICtrl* COLMgrWarnUnit::Core()
{
    if (m_pCoreOverride != nullptr) {
        return m_pCoreOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

int COLMgrWarnUnit::Open(int online, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        return -1;
    }
    // The core is asked only here, so a core set by override must be in place before Open. The
    // unit control found is kept in m_pCtrl until Close.
    ICtrl* core = Core();
    IWarningUnitCtrl* ctrl = nullptr;
    if (core == nullptr || core->GetWarningUnitCtrl(&ctrl) != 0 || ctrl == nullptr) {
        return -1;  // no open account core: stays closed
    }
    m_pCtrl = ctrl;
    // The sync worker when online (in step with the cloud), the search and
    // the download worker.
    m_family.Open(online, ctrl, COLUnitKindWarn::Storage(Storage()));
    m_bOpened = 1;
    return 0;
}

int COLMgrWarnUnit::SetOnline(const tagOLUserLoginResult_t*)
{
    // An existing sync worker means the family is online already, so this succeeds only for a
    // manager that was opened offline.
    if (m_bOpened == 0 || m_family.Sync() != nullptr) {
        return -1;
    }
    return m_family.SetOnline();
}

// Gives 0 on a closed manager too, which lets the destructor call it at any time. The family is
// closed before m_pCtrl is cleared because its workers were opened with that control.
int COLMgrWarnUnit::Close()
{
    if (m_bOpened != 0) {
        m_family.Close();  // each worker cancels its request in flight
        m_pCtrl = nullptr;
        m_bOpened = 0;
    }
    return 0;
}

// The download worker, then the search worker when the download sent
// nothing, then the sync worker when neither did.
int COLMgrWarnUnit::Run() { return m_bOpened != 0 ? m_family.Run() : 10; }

int COLMgrWarnUnit::IsUnitsReady() { return m_bOpened != 0 ? m_family.IsUnitsReady() : 0; }

// -1 covers both a closed manager and units that are not ready; IsUnitsReady gives 0 for both as
// well. Callers check their arguments first, so a null pointer gives -4 even while the units are
// busy.
int COLMgrWarnUnit::UnitGate()
{
    if (m_bOpened == 0 || IsUnitsReady() == 0) {
        return -1;
    }
    return 0;
}

// Looks the unit up, lends it to fn and releases it once fn returns, so fn must not keep the
// pointer. A failed lookup returns the core's code, and success without a unit becomes -17.
// Otherwise the result is fn's own. m_pCtrl must be set, so callers pass UnitGate first.
template <class TFn>
int COLMgrWarnUnit::WithUnit(const _taguuid_t& id, TFn&& fn)
{
    IUnitBase* unit = nullptr;
    int ret = m_pCtrl->GetUnitByUuid(id, &unit);
    if (ret != 0 || unit == nullptr) {
        return ret != 0 ? ret : -17;
    }
    ret = fn(unit);
    unit->Release();
    return ret;
}

void COLMgrWarnUnit::FillIdxInfo(IUnitBase* unit, tagOLWarnUnitIdxInfo_t* out)
{
    std::memset(out, 0, sizeof(*out));
    unit->GetUuid(&out->uuid);
    char16_t title[64] = {};
    unit->GetTitle(title);
    // 31 units and the terminator the record keeps.
    for (int i = 0; i < 31 && title[i] != 0; ++i) {
        out->title[i] = title[i];
    }
    unit->GetDesc(out->desc);
    // The description was written straight into the record, so its last unit is set to 0 to make
    // sure it ends.
    out->desc[511] = 0;
    unit->GetVehicleType(&out->vehicleType);
    unit->GetVersion(&out->version);
    unit->GetParentUuid(&out->parentUuid);
    unit->GetParentVersion(&out->parentVersion);
    uint32_t attr = 0;
    unit->GetAttr(&attr);
    out->attr = OLRetToIF(static_cast<int>(attr));
}

int COLMgrWarnUnit::ReadBoard(IUnitBase* unit, tagOLWarnDashBoard_t* out)
{
    // The core hands out the general unit type; one that is not a warning unit has no actions to
    // read and gives -1.
    auto* warn = dynamic_cast<IWarningUnit*>(unit);
    if (warn == nullptr) {
        return -1;
    }
    tagWarningCondList_t core;
    // The list is destroyed below even when GetActions fails, so it must hold zeros rather than
    // leftover memory by then.
    std::memset(&core, 0, sizeof(core));
    int ret = warn->GetActions(&core);
    if (ret == 0) {
        ret = OLWarnDashBoardFromCore(&core, out);
    }
    DestroyWarningCondList(&core);
    return ret;
}

int COLMgrWarnUnit::WriteBoard(IUnitBase* unit, const tagOLWarnDashBoard_t* board)
{
    auto* warn = dynamic_cast<IWarningUnit*>(unit);
    if (warn == nullptr) {
        return -1;
    }
    tagWarningCondList_t core;
    // A board that cannot be converted returns before SetActions, leaving the unit's rules as they
    // were. Once converted, the core list belongs to this function and is destroyed whatever
    // SetActions answers.
    int ret = OLWarnDashBoardToCore(board, &core);
    if (ret != 0) {
        return ret;
    }
    ret = warn->SetActions(&core);
    DestroyWarningCondList(&core);
    return ret;
}

// ----- monitor items (slots 0-5): outside the busy rule

int COLMgrWarnUnit::GetRawMonitorItemCnt(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    return m_pCtrl->GetMonitorItemCnt(out);
}

int COLMgrWarnUnit::GetRawMonitorItemByIdx(int position, tagOLMonitorItem_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    int id = 0;
    // The position is turned into an item id by the fixed item list, not by the core. A position
    // that list refuses gives -4, like a null out.
    if (out == nullptr || OLWarnRawMonitorItemAt(position, &id) != 0) {
        return -4;
    }
    return GetRawMonitorItemById(id, out);
}

int COLMgrWarnUnit::GetRawMonitorItemById(int itemId, tagOLMonitorItem_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    tagMonitorItem_t item;
    std::memset(&item, 0, sizeof(item));
    int ret = m_pCtrl->GetMonitorItemById(itemId, &item);
    // On failure out is left untouched; it is filled only from an item the core delivered.
    if (ret != 0) {
        return ret;
    }
    OLMonitorItemToIF(&item, out);
    return 0;
}

int COLMgrWarnUnit::GetNumberMonitorItemMinMaxValue(int itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (min == nullptr || max == nullptr) {
        return -4;
    }
    tagMonitorValue_t lo, hi;
    std::memset(&lo, 0, sizeof(lo));
    std::memset(&hi, 0, sizeof(hi));
    int ret = m_pCtrl->GetMonitorItemValueRange(itemId, &lo, &hi);
    if (ret != 0) {
        return ret;
    }
    OLMonitorValueToIF(&lo, min);
    OLMonitorValueToIF(&hi, max);
    return 0;
}

// Lists one entry for each whole number from the item's lowest to its highest value. The caller
// must give room for that many entries, since the count is not passed in;
// GetNumberMonitorItemMinMaxValue gives the two ends to work it out from.
int COLMgrWarnUnit::GetMonitorItemsInEnum(int itemId, tagOLMonitorItemValue_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    tagMonitorValue_t lo, hi;
    std::memset(&lo, 0, sizeof(lo));
    std::memset(&hi, 0, sizeof(hi));
    int ret = m_pCtrl->GetMonitorItemValueRange(itemId, &lo, &hi);
    if (ret != 0) {
        return ret;
    }
    // Counted in long long because the difference of two ints can overflow an int. A range of 0 to
    // 4 gives 5; 5 to 3 gives -1 and is refused. 4096 entries still pass, 4097 do not.
    const long long n = static_cast<long long>(IntegerOf(hi)) - IntegerOf(lo) + 1;
    if (n <= 0 || n > kMaxEnumRange) {
        return -4;  // no enumeration range to list
    }
    // The core writes as many values as its enumeration has (at most 17),
    // which need not match the range: give it room for both.
    const size_t room = static_cast<size_t>(n > kCoreEnumRoom ? n : kCoreEnumRoom);
    std::vector<tagMonitorItemValue_t> values(room);
    std::memset(values.data(), 0, sizeof(tagMonitorItemValue_t) * room);
    ret = m_pCtrl->GetMonitorItemsInEnum(itemId, values.data());
    if (ret != 0) {
        return ret;
    }
    // Only the n entries of the range go out. Where the core wrote fewer, the remaining ones are
    // converted from zeroed records.
    for (long long i = 0; i < n; ++i) {
        OLMonitorItemValueToIF(&values[static_cast<size_t>(i)], &out[i]);
    }
    return 0;
}

int COLMgrWarnUnit::MonitorValueToMonitorItemValue(int itemId, const tagOLMonitorValue_t* value,
                                                   tagOLMonitorItemValue_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    // The value makes a round trip: into the core's layout, through the core for its text, and
    // back into the interface's layout.
    tagMonitorValue_t core;
    OLMonitorValueFromIF(value, &core);
    tagMonitorItemValue_t text;
    std::memset(&text, 0, sizeof(text));
    int ret = m_pCtrl->GetMonitorItemValueText(itemId, &core, &text);
    if (ret != 0) {
        return ret;
    }
    OLMonitorItemValueToIF(&text, out);
    return 0;
}

// ----- units (slots 6-18): the busy rule after the argument checks

int COLMgrWarnUnit::GetUnitCnt(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return m_pCtrl->GetUnitCount(out);
}

int COLMgrWarnUnit::GetUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    IUnitBase* unit = nullptr;
    int ret = m_pCtrl->GetUnitByIdx(position, &unit);
    // Success without a unit counts as a bad position and gives -4, where a lookup by id gives
    // -17.
    if (ret != 0 || unit == nullptr) {
        return ret != 0 ? ret : -4;
    }
    FillIdxInfo(unit, out);
    unit->Release();
    return 0;
}

int COLMgrWarnUnit::GetUnitIdxInfo(const _taguuid_t* id, tagOLWarnUnitIdxInfo_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr || out == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return WithUnit(*id, [&](IUnitBase* unit) {
        FillIdxInfo(unit, out);
        return 0;
    });
}

int COLMgrWarnUnit::GetUnitDashBoardAtIdx(int position, tagOLWarnDashBoard_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    IUnitBase* unit = nullptr;
    int ret = m_pCtrl->GetUnitByIdx(position, &unit);
    if (ret != 0 || unit == nullptr) {
        return ret != 0 ? ret : -4;
    }
    // The unit is released after the board is read, on success and failure alike, and the result
    // of ReadBoard is kept for the caller.
    ret = ReadBoard(unit, out);
    unit->Release();
    return ret;
}

int COLMgrWarnUnit::GetUnitDashBoard(const _taguuid_t* id, tagOLWarnDashBoard_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr || out == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return WithUnit(*id, [&](IUnitBase* unit) { return ReadBoard(unit, out); });
}

// Builds the unit completely before AddUnit lists it, so a failure on the way leaves the account's
// list unchanged. A null title or description is skipped and keeps what the core gave the new
// unit.
int COLMgrWarnUnit::CreateUnitWithDashBoard(const tagOLWarnDashBoard_t* board, const char16_t* title,
                                            const char16_t* desc, uint32_t vehicleType)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (board == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    IUnitBase* unit = nullptr;
    int ret = m_pCtrl->CreateUnit(kKindWarningUnit, &unit);
    if (ret != 0 || unit == nullptr) {
        return ret != 0 ? ret : -1;
    }
    ret = WriteBoard(unit, board);
    // 9 is let through like 0, and the unit is still filled in and added. Any other code ends the
    // creation.
    if (ret != 0 && ret != 9) {
        unit->Release();  // a rule content that cannot be converted lists nothing
        return ret;
    }
    if (desc != nullptr) {
        unit->SetDesc(desc);
    }
    if (title != nullptr) {
        unit->SetTitle(title);
    }
    unit->SetVehicleType(vehicleType);
    ret = m_pCtrl->AddUnit(0, unit);
    // Gives up this function's own hold on the unit, whether or not AddUnit took it; the caller
    // gets AddUnit's result.
    unit->Release();
    return ret;
}

int COLMgrWarnUnit::RemoveUnit(const _taguuid_t* id)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    // Only a unit the account lists goes to the core.
    int has = 0;
    // An id that is not listed gives -17, as in the calls that go through WithUnit.
    int ret = m_pCtrl->IsHasUnit(*id, &has);
    if (ret != 0) {
        return ret;
    }
    if (has == 0) {
        return -17;
    }
    return m_pCtrl->RemoveUnit(*id);
}

int COLMgrWarnUnit::ShareUnit(const _taguuid_t* id, int share)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return WithUnit(*id, [&](IUnitBase* unit) {
        // The setter runs first and its result goes to StoreShownChange along with the changed
        // unit, which decides the final answer. This is the one caller that passes true; the
        // title, description and vehicle type pass false.
        return m_family.StoreShownChange(unit->SetShared(share), unit, true);
    });
}

int COLMgrWarnUnit::SetUnitTitle(const _taguuid_t* id, const char16_t* title)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr || title == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return WithUnit(*id, [&](IUnitBase* unit) {
        return m_family.StoreShownChange(unit->SetTitle(title), unit, false);
    });
}

int COLMgrWarnUnit::SetUnitDesc(const _taguuid_t* id, const char16_t* desc)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr || desc == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return WithUnit(*id, [&](IUnitBase* unit) {
        return m_family.StoreShownChange(unit->SetDesc(desc), unit, false);
    });
}

int COLMgrWarnUnit::SetUnitVehicleType(const _taguuid_t* id, uint32_t vehicleType)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    return WithUnit(*id, [&](IUnitBase* unit) {
        return m_family.StoreShownChange(unit->SetVehicleType(vehicleType), unit, false);
    });
}

int COLMgrWarnUnit::SetUnitDashBoard(const _taguuid_t* id, const tagOLWarnDashBoard_t* board)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr || board == nullptr) {
        return -4;
    }
    if (UnitGate() != 0) {
        return -1;
    }
    // The rules do not go through StoreShownChange as the title does; the caller gets WriteBoard's
    // result directly.
    return WithUnit(*id, [&](IUnitBase* unit) { return WriteBoard(unit, board); });
}

// ----- the cloud family's workers (slots 12, 19-27)

int COLMgrWarnUnit::UserUnit(const _taguuid_t* id)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr) {
        return -4;
    }
    // Installing needs the units to be ready, unlike the search and download calls below, which
    // also work while the units are busy.
    if (UnitGate() != 0) {
        return -1;
    }
    return m_family.Install(id);
}

int COLMgrWarnUnit::BeginDownloadUnit(const _taguuid_t* id, IOLIFSearchSink* sink)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (id == nullptr || sink == nullptr) {
        return -4;
    }
    // The sink must not be null here, whereas BeginSearchUnits hands its sink to the search worker
    // unchecked.
    return m_family.Download()->Begin(id, sink);
}

int COLMgrWarnUnit::EndDownloadUnit() { return m_bOpened != 0 ? m_family.Download()->End() : -1; }

int COLMgrWarnUnit::BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink)
{
    return m_bOpened != 0 ? m_family.Search()->Begin(sortKind, pageSize, sink) : -1;
}

int COLMgrWarnUnit::NextSearchUnits() { return m_bOpened != 0 ? m_family.Search()->Next() : -1; }

int COLMgrWarnUnit::EndSearchUnits() { return m_bOpened != 0 ? m_family.Search()->End() : -1; }

// This and the search getters below read what the search worker holds, not the account's units, so
// no UnitGate is needed. The worker is reached only while m_bOpened is set.
int COLMgrWarnUnit::GetSearchUnitsCnt(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    *out = m_family.Search()->GetUnitCnt();
    return 0;
}

int COLMgrWarnUnit::GetSearchUnitIdxInfoAtIdx(int position, tagOLWarnUnitIdxInfo_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    // The position counts within the search results and is checked by the search worker, whose
    // code is returned as it is.
    return m_family.Search()->GetUnitIdxInfoAtIdx(position, out);
}

int COLMgrWarnUnit::GetSearchUnitsLastTime(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    *out = m_family.Search()->GetSearchTime();
    return 0;
}

int COLMgrWarnUnit::GetSearchUnitsLastSortKind(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    *out = m_family.Search()->GetSortKind();
    return 0;
}
