/*
 * Serves the meter boards of the open account and their meters. A gated call goes through WithUnit
 * or WithMeter, which look the object up, run a small function on it and release it again, so no
 * reference outlives the call. Raw monitor item queries need just the core controller, and search
 * and download need just their worker from the family. Run steps the family's workers and
 * announces when the boards become usable again. Usual codes are -4 for a bad argument, -1 for
 * closed or not ready, and -17 for an unknown id.
 */
#include "online/dashboards/COLMgrVIUnit.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVIMeter.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/OLTextTools.h"
#include "online/dashboards/OLVIConverters.h"
#include "online/dashboards/OLVIUnitsReadable.h"

namespace {

// The order in which the raw monitor items are offered: every item of the
// core's catalogue once.
const uint32_t kRawItemOrder[] = {
    1051, 1052, 1050, 1053, 1135, 1039, 1040, 1049, 1054, 1055, 1024, 1025, 1076, 1077, 1146, 1147, 1100, 1101,
    1037, 1038, 4100, 4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4096, 4097, 4098, 4099, 1096, 1097, 1098,
    1099, 1102, 1103, 1075, 1078, 1079, 4109, 4110, 4111, 4112, 1056, 1057, 1074, 1041, 1042, 1043, 1044, 1045,
    1046, 1047, 1048, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1120, 1121, 1122, 1123, 1026,
    1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131,
    1132, 1133, 1134, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1072,
    1073, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095, 1104,
    1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119,
};
// Taken from the array itself, so the bound used by GetRawMonitorItemByIdx follows the table.
constexpr int kRawItemCount = static_cast<int>(sizeof(kRawItemOrder) / sizeof(kRawItemOrder[0]));
// Ids 1024 to 1147 make 124 and ids 4096 to 4112 make 17, together 141. An entry dropped or added
// by mistake stops the build; a duplicate that replaces another entry does not.
static_assert(kRawItemCount == 141);

// The core writes at most this many records for an enumerated item.
constexpr int kMaxEnumValues = 17;

// The graphic types an item takes: all five for integer and real items, only
// text for the others.
int ItemKind(Obd2Core::IVIUnitCtrl* ctrl, uint32_t itemId)
{
    // Zeroed before the call, so the kind read afterwards is never an uninitialised value.
    tagMonitorItem_t item;
    SysMemSet(&item, 0, sizeof(item));
    if (ctrl->GetMonitorItemById(static_cast<int>(itemId), &item) != 0) {
        // Stands in for a kind when the core does not know the item. The callers below compare the
        // result with the kinds they want and do not report the core's code.
        return -1;
    }
    return item.iKind;
}
// Works on the kind alone, so the raw item query and the per-meter query share one rule.
bool TakesEveryGraphicType(int kind) { return kind == MONITOR_VALUE_INT || kind == MONITOR_VALUE_REAL; }

}  // namespace

COLMgrVIUnit::COLMgrVIUnit()
    : m_bOpened(0), m_pCtrl(nullptr), m_pCoreOverride(nullptr), m_pStorageOverride(nullptr)
{
}

COLMgrVIUnit::~COLMgrVIUnit() { Close(); }

// The override is looked at on each call, but Open is where the result matters: the controller
// fetched there stays in use until Close, so an override set later has no effect on an open
// manager.
Obd2Core::ICtrl* COLMgrVIUnit::Core() const
{
    if (m_pCoreOverride != nullptr) {
        return m_pCoreOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

// Null when there is neither an override nor a shared controller. Open does not refuse that case
// but passes the value on through COLUnitKindVI.
IOLCBSMgrSink* COLMgrVIUnit::Storage() const
{
    if (m_pStorageOverride != nullptr) {
        return m_pStorageOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetStorage() : nullptr;
}

int COLMgrVIUnit::Open(int online, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        // Opening twice is an error here, and the family keeps running on its first controller.
        return -1;
    }
    Obd2Core::ICtrl* core = Core();
    Obd2Core::IVIUnitCtrl* ctrl = nullptr;
    if (core == nullptr || core->GetVIUnitCtrl(&ctrl) != 0 || ctrl == nullptr) {
        return -1;  // no open core: stays closed
    }
    // Order matters for a failed start: controller, family and flag are touched only after the
    // core has delivered a controller. The family receives the same pointer that is kept here.
    m_pCtrl = ctrl;
    m_family.Open(online, ctrl, COLUnitKindVI::Storage(Storage()));
    m_bOpened = 1;
    return 0;
}

int COLMgrVIUnit::SetOnline(const tagOLUserLoginResult_t*)
{
    if (m_bOpened == 0) {
        return -1;
    }
    // Unlike the skin manager, this one passes the switch on, and the family's code becomes the
    // result.
    return m_family.SetOnline();
}

int COLMgrVIUnit::Close()
{
    if (m_bOpened != 0) {
        // Clearing the flag first makes IsUnitsReady answer 0 while the family shuts down. The
        // controller pointer goes last, since the family works on the same controller until its
        // Close returns.
        m_bOpened = 0;
        m_family.Close();
        m_pCtrl = nullptr;
    }
    return 0;
}

int COLMgrVIUnit::Run()
{
    if (m_bOpened == 0) {
        // Forgetting the last state while closed means that the first ready turn after a new Open
        // counts as a change and is announced.
        m_bWasReady = 0;
        return 10;
    }
    // Read before the workers step: a picture's completion between two turns
    // frees the units, and the next picture may take them again within this
    // turn; a screen refused meanwhile is told at the free turn.
    const int ready = IsUnitsReady();
    // Raised on a change, not on each ready turn. Example: a turn ends with the units taken, so
    // m_bWasReady is 0. The picture completes before the next turn, ready reads 1 and the notice
    // goes out once. If that turn ends with the units still free, m_bWasReady is 1 and the
    // following turn stays silent.
    if (ready != 0 && m_bWasReady == 0) {
        OLVIUnitsReadableRaise();
    }
    const int ret = m_family.Run();
    // Asked again instead of copying ready, because the workers may have taken the units during
    // this step. Storing the earlier 1 would make the next free turn look unchanged, and a screen
    // refused in between would get no notice.
    m_bWasReady = IsUnitsReady();
    return ret;
}

// Closed counts as not ready. The flag and the pointer are tested before the family is asked.
int COLMgrVIUnit::IsUnitsReady() const { return m_bOpened != 0 && m_pCtrl != nullptr ? m_family.IsUnitsReady() : 0; }

// On success the caller owns one reference to the board and must release it. On failure the out
// pointer is null and nothing is left to release.
int COLMgrVIUnit::LookUnit(const tagLoc_t& unit, Obd2Core::IVIUnit** out)
{
    *out = nullptr;
    Obd2Core::IUnitBase* base = nullptr;
    // A locator with an id is resolved by id and its index is ignored. A null id means lookup by
    // index, so a missing id must be caught before a locator is built from it.
    int ret = unit.id != nullptr ? m_pCtrl->GetUnitByUuid(*unit.id, &base) : m_pCtrl->GetUnitByIdx(unit.index, &base);
    if (ret != 0 || base == nullptr) {
        if (base != nullptr) {
            base->Release();
        }
        // A failure code from the core is passed on unchanged. When the core reports success but
        // gives no object, an id yields -17 and an index -4.
        return ret != 0 ? ret : (unit.id != nullptr ? -17 : -4);
    }
    // The cast adds no reference. The one obtained from the lookup moves to the out pointer, or is
    // released here when the object is no board.
    auto* board = dynamic_cast<Obd2Core::IVIUnit*>(base);
    if (board == nullptr) {
        base->Release();
        return -17;
    }
    *out = board;
    return 0;
}

// The common path of the gated board calls: gate, lookup, the function, release. The board is
// borrowed for the length of fn, so fn must not keep the pointer unless it takes a reference of
// its own. A closed gate gives -1 before any lookup, so an unknown id is reported as -17 only
// while the units are ready.
template <class TFn>
int COLMgrVIUnit::WithUnit(const tagLoc_t& unit, TFn&& fn)
{
    if (Gate() != 0) {
        return -1;
    }
    Obd2Core::IVIUnit* board = nullptr;
    int ret = LookUnit(unit, &board);
    if (ret != 0) {
        return ret;
    }
    // The result is held back until the board is released, so a failing function leaks nothing.
    ret = fn(board);
    board->Release();
    return ret;
}

// Runs inside WithUnit, so the gate and the board's lookup come first and their codes win over
// those of the meter. The board stays referenced while fn works on the meter, and the meter is
// released before it.
template <class TFn>
int COLMgrVIUnit::WithMeter(const tagLoc_t& unit, const tagLoc_t& meter, TFn&& fn)
{
    return WithUnit(unit, [&](Obd2Core::IVIUnit* board) {
        Obd2Core::IVIMeter* m = nullptr;
        // The same rule as for boards: a non-null id wins over the index. Both locators are
        // independent, so a board given by index can be combined with a meter given by id.
        int ret = meter.id != nullptr ? board->GetMeterById(*meter.id, &m) : board->GetMeterByIdx(meter.index, &m);
        if (ret != 0 || m == nullptr) {
            if (m != nullptr) {
                m->Release();
            }
            // An unknown meter and an unknown board can both give -17. The caller cannot tell from
            // the code which of the two was missing.
            return ret != 0 ? ret : (meter.id != nullptr ? -17 : -4);
        }
        ret = fn(board, m);
        m->Release();
        return ret;
    });
}

// ----- Raw monitor items and conversions (not gated)

int COLMgrVIUnit::GetRawMonitorItemCnt(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    // These queries test the controller pointer instead of the gate. They describe items and not
    // boards, so they still answer while the boards are taken, and give -1 when closed.
    if (m_pCtrl == nullptr) {
        return -1;
    }
    return m_pCtrl->GetMonitorItemCnt(count);
}

int COLMgrVIUnit::GetRawMonitorItemByIdx(int index, tagOLMonitorItem_t* item)
{
    // The index runs over the offering order above, not over ids: 0 gives item 1051 and 140 gives
    // item 1119, while 141 is refused. The test comes before the one for an open controller, so a
    // bad index gives -4 even when closed.
    if (item == nullptr || index < 0 || index >= kRawItemCount) {
        return -4;
    }
    return GetRawMonitorItemById(kRawItemOrder[index], item);
}

int COLMgrVIUnit::GetRawMonitorItemById(uint32_t itemId, tagOLMonitorItem_t* item)
{
    if (item == nullptr) {
        return -4;
    }
    if (m_pCtrl == nullptr) {
        return -1;
    }
    // The core fills its own record, which is converted after success. On failure the caller's
    // item is left as it was.
    tagMonitorItem_t core;
    SysMemSet(&core, 0, sizeof(core));
    int ret = m_pCtrl->GetMonitorItemById(static_cast<int>(itemId), &core);
    if (ret != 0) {
        return ret;
    }
    OLMonitorItemToIF(&core, item);
    return 0;
}

int COLMgrVIUnit::GetNumberMonitorItemMinMaxValue(uint32_t itemId, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) {
        return -4;
    }
    if (m_pCtrl == nullptr) {
        return -1;
    }
    // Both limits are fetched into local records and converted together, so a failed call changes
    // neither min nor max.
    tagMonitorValue_t lo;
    tagMonitorValue_t hi;
    SysMemSet(&lo, 0, sizeof(lo));
    SysMemSet(&hi, 0, sizeof(hi));
    int ret = m_pCtrl->GetMonitorItemValueRange(static_cast<int>(itemId), &lo, &hi);
    if (ret != 0) {
        return ret;
    }
    OLMonitorValueToIF(&lo, min);
    OLMonitorValueToIF(&hi, max);
    return 0;
}

int COLMgrVIUnit::GetMonitorItemsInEnum(uint32_t itemId, tagOLMonitorItemValue_t* values)
{
    if (values == nullptr) {
        return -4;
    }
    if (m_pCtrl == nullptr) {
        return -1;
    }
    // Only an enumerated item has one record per value of its range; any
    // other range would size far more records than the core writes.
    if (ItemKind(m_pCtrl, itemId) != MONITOR_VALUE_ENUM) {
        return -4;
    }
    // The range is read first because it tells how many records the call below is to deliver; the
    // caller is not given that number.
    tagMonitorValue_t lo;
    tagMonitorValue_t hi;
    SysMemSet(&lo, 0, sizeof(lo));
    SysMemSet(&hi, 0, sizeof(hi));
    int ret = m_pCtrl->GetMonitorItemValueRange(static_cast<int>(itemId), &lo, &hi);
    if (ret != 0) {
        return ret;
    }
    // Both limits are included, hence the plus one: 0 to 3 gives 4 records and 0 to 16 gives 17,
    // the most accepted. With 0 to 17 the count is 18 and the call ends with -4, as it does for a
    // reversed range, whose count falls below 1. The subtraction is done in 64 bits so that
    // far-apart limits cannot overflow it.
    int64_t count = static_cast<int64_t>(hi.iValue) - lo.iValue + 1;
    if (count < 1 || count > kMaxEnumValues) {
        return -4;
    }
    // The core call takes no size, so the buffer has room for the largest enumeration and not just
    // for count records.
    tagMonitorItemValue_t core[kMaxEnumValues];
    SysMemSet(core, 0, sizeof(core));
    ret = m_pCtrl->GetMonitorItemsInEnum(static_cast<int>(itemId), core);
    if (ret != 0) {
        return ret;
    }
    // Writes exactly count records. The caller's array must have that much room, and since no size
    // is passed in, 17 records are enough for each accepted item.
    for (int64_t i = 0; i < count; ++i) {
        OLMonitorItemValueToIF(&core[i], &values[i]);
    }
    return 0;
}

int COLMgrVIUnit::MonitorValueToMonitorItemValue(uint32_t itemId, const tagOLMonitorValue_t* value,
                                                 tagOLMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    if (m_pCtrl == nullptr) {
        return -1;
    }
    // The value is converted to the core's form, turned into an item value by the core and
    // converted back. The item id alone decides how it is shown; the next method does the same
    // with a meter's base settings added.
    tagMonitorValue_t v;
    OLMonitorValueFromIF(value, &v);
    tagMonitorItemValue_t text;
    SysMemSet(&text, 0, sizeof(text));
    int ret = m_pCtrl->GetMonitorItemValueText(static_cast<int>(itemId), &v, &text);
    if (ret != 0) {
        return ret;
    }
    OLMonitorItemValueToIF(&text, out);
    return 0;
}

int COLMgrVIUnit::MonitorValueToMonitorItemValueByMeterBaseInfo(uint32_t itemId, const tagOLVIMeterBaseInfo_t* base,
                                                                const tagOLMonitorValue_t* value,
                                                                tagOLMonitorItemValue_t* out)
{
    if (base == nullptr || value == nullptr || out == nullptr) {
        return -4;
    }
    if (m_pCtrl == nullptr) {
        return -1;
    }
    tagMonitorValue_t v;
    OLMonitorValueFromIF(value, &v);
    // The settings come from the caller and not from a stored meter, so a value can be shown with
    // settings that no board holds. No board is looked up and the gate is not asked.
    tagVIMeterBaseInfo_t coreBase;
    OLVIMeterFromIF(base, &coreBase);
    tagMonitorItemValue_t text;
    SysMemSet(&text, 0, sizeof(text));
    int ret = m_pCtrl->MonitorValueToItemValue(static_cast<int>(itemId), &v, &coreBase, &text);
    if (ret != 0) {
        return ret;
    }
    OLMonitorItemValueToIF(&text, out);
    return 0;
}

// Text is answered with 1 for each item id, even one the core does not know, because a failed kind
// lookup falls through to the test for text. An enumerated item therefore gives 1 for text and 0
// for the other types. The core's lookup failure is not reported.
int COLMgrVIUnit::IsSupportGraphicType(uint32_t itemId, int graphicType, int* supported)
{
    if (supported == nullptr) {
        return -4;
    }
    if (m_pCtrl == nullptr) {
        return -1;
    }
    *supported = TakesEveryGraphicType(ItemKind(m_pCtrl, itemId)) || graphicType == VI_METER_GRAPHIC_TEXT ? 1 : 0;
    return 0;
}

// ----- Units (gated)

int COLMgrVIUnit::GetUnitCnt(int* count)
{
    // Arguments are tested before the gate in these calls, so a null pointer is -4 whether or not
    // the boards are ready.
    if (count == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return m_pCtrl->GetUnitCount(count);
}

int COLMgrVIUnit::GetUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info)
{
    if (info == nullptr) {
        return -4;
    }
    // The record is filled while WithUnit still holds the board, since the pointer may not be used
    // after the function returns.
    return WithUnit(ByIdx(index), [&](Obd2Core::IVIUnit* u) {
        OLVIUnitIdxInfoFromCore(u, info);
        return 0;
    });
}

int COLMgrVIUnit::GetUnitIdxInfo(const _taguuid_t* unitId, tagOLVIUnitIdxInfo_t* info)
{
    if (unitId == nullptr || info == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        OLVIUnitIdxInfoFromCore(u, info);
        return 0;
    });
}

namespace {
// Shared by the index and id variants, and written to be the function that WithUnit runs, hence
// the fixed result 0.
int BoardOf(Obd2Core::IVIUnit* u, tagOLVIDashBoard_t* board)
{
    SysMemSet(board, 0, sizeof(*board));
    tagVIDashBoard_t ext;
    // Zeroed so that sizes the core leaves unset come out as 0, because the result of GetExtInfo
    // does not reach the caller.
    SysMemSet(&ext, 0, sizeof(ext));
    u->GetExtInfo(&ext);
    board->dialWidth = ext.dialWidth;
    board->dialHeight = ext.dialHeight;
    return 0;
}
}  // namespace

int COLMgrVIUnit::GetUnitDashBoardAtIdx(int index, tagOLVIDashBoard_t* board)
{
    if (board == nullptr) {
        return -4;
    }
    return WithUnit(ByIdx(index), [&](Obd2Core::IVIUnit* u) { return BoardOf(u, board); });
}

int COLMgrVIUnit::GetUnitDashBoard(const _taguuid_t* unitId, tagOLVIDashBoard_t* board)
{
    if (unitId == nullptr || board == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) { return BoardOf(u, board); });
}

int COLMgrVIUnit::CreateUnitWithDashBoard(const tagOLVIDashBoard_t* board, const char16_t* title, const char16_t* desc,
                                          uint32_t vehicleType)
{
    if (board == nullptr) {
        return -4;
    }
    // WithUnit cannot be used here, since there is no board to look up yet, so the gate is asked
    // directly.
    if (Gate() != 0) {
        return -1;
    }
    Obd2Core::IUnitBase* base = nullptr;
    int ret = m_pCtrl->CreateUnit(1, &base);
    if (ret != 0 || base == nullptr) {
        // Success without an object is turned into -1, so 0 from this method always means that
        // AddUnit accepted the board.
        return ret != 0 ? ret : -1;
    }
    auto* unit = dynamic_cast<Obd2Core::IVIUnit*>(base);
    if (unit == nullptr) {
        base->Release();
        return -1;
    }
    tagVIDashBoard_t ext;
    ext.dialWidth = board->dialWidth;
    ext.dialHeight = board->dialHeight;
    unit->SetExtInfo(&ext);
    // Null for the description or the title means leaving what the new board already has; neither
    // is an error.
    if (desc != nullptr) {
        unit->SetDesc(desc);
    }
    if (title != nullptr) {
        unit->SetTitle(title);
    }
    unit->SetVehicleType(vehicleType);
    // The board joins the list last, after its sizes, texts and vehicle type are set. Adding it
    // earlier would let the list hold a board that is only partly filled in.
    ret = m_pCtrl->AddUnit(0, unit);
    // Gives up the reference from CreateUnit whether or not AddUnit succeeded. The result was
    // saved before, and unit must not be used below this line.
    unit->Release();
    return ret;
}

int COLMgrVIUnit::UserUnit(const _taguuid_t* unitId)
{
    if (unitId == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    // The family does the work and its code is returned. The gate is asked here because the call
    // does not pass through WithUnit.
    return m_family.Install(unitId);
}

int COLMgrVIUnit::RemoveUnit(const _taguuid_t* unitId)
{
    if (unitId == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    // The core's removal expects a listed unit.
    int has = 0;
    // A failed query and an unlisted board both end as -17, so the core's own code is not seen
    // here. The skin manager's removal does pass that code on.
    if (m_pCtrl->IsHasUnit(*unitId, &has) != 0 || has == 0) {
        return -17;
    }
    return m_pCtrl->RemoveUnit(*unitId);
}

int COLMgrVIUnit::ShareUnit(const _taguuid_t* unitId, int shared)
{
    if (unitId == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        // SetShared is an argument and so runs before StoreShownChange, which receives its result
        // together with the changed board. The value returned to the caller is that of
        // StoreShownChange. Sharing passes true as the last argument, while the other setters in
        // this class pass false.
        return m_family.StoreShownChange(u->SetShared(shared), u, true);
    });
}

int COLMgrVIUnit::SetUnitDashBoard(const _taguuid_t* unitId, const tagOLVIDashBoard_t* board)
{
    if (unitId == nullptr || board == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        tagVIDashBoard_t ext;
        ext.dialWidth = board->dialWidth;
        ext.dialHeight = board->dialHeight;
        // The sizes are set on the core board directly, without StoreShownChange, and the setter's
        // code is the result.
        return u->SetExtInfo(&ext);
    });
}

int COLMgrVIUnit::SetUnitTitle(const _taguuid_t* unitId, const char16_t* title)
{
    if (unitId == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        // The same path as sharing: the core's setter first, then the family is told with its
        // result. A new setter for something shown to others has to follow this form, or the
        // family does not hear of the change.
        return m_family.StoreShownChange(u->SetTitle(title), u, false);
    });
}

int COLMgrVIUnit::SetUnitDesc(const _taguuid_t* unitId, const char16_t* desc)
{
    if (unitId == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        return m_family.StoreShownChange(u->SetDesc(desc), u, false);
    });
}

int COLMgrVIUnit::SetUnitVehicleType(const _taguuid_t* unitId, uint32_t vehicleType)
{
    if (unitId == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        return m_family.StoreShownChange(u->SetVehicleType(vehicleType), u, false);
    });
}

int COLMgrVIUnit::SetUnitSamplePic(const _taguuid_t* unitId, const char* picFile)
{
    if (unitId == nullptr || picFile == nullptr) {
        return -4;
    }
    // Each call makes a new id for the picture's name, so a replacement does not reuse the name of
    // the picture before it.
    _taguuid_t id;
    SysUuidGenerate(&id);
    // Room for the 32 characters of the id and a terminator.
    char text[33];
    SysMemSet(text, 0, sizeof(text));
    SysUuidToStr(&id, text);
    char16_t name[128];
    SysMemSet(name, 0, sizeof(name));
    // Widens the characters one by one. The name was zeroed over its full length, so name[32]
    // stays 0 and ends the string.
    for (int i = 0; i < 32; ++i) {
        name[i] = static_cast<char16_t>(text[i]);
    }
    // A shared board's picture is what its store row and page show: it goes
    // up with the next turns, not after the wait that holds back edits.
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        return m_family.StoreShownChange(u->SetSamplePic(name, picFile), u, false);
    });
}

// ----- Meters (gated)

int COLMgrVIUnit::GetMeterCntInUnitAtIdx(int unitIdx, int* count)
{
    if (count == nullptr) {
        return -4;
    }
    // The core writes the count directly into the caller's variable, and its code is passed back
    // unchanged.
    return WithUnit(ByIdx(unitIdx), [&](Obd2Core::IVIUnit* u) { return u->GetMeterCount(count); });
}

int COLMgrVIUnit::GetMeterCntInUnit(const _taguuid_t* unitId, int* count)
{
    if (unitId == nullptr || count == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) { return u->GetMeterCount(count); });
}

int COLMgrVIUnit::IsMeterShowed(const tagLoc_t& u, const tagLoc_t& m, int* shown)
{
    if (shown == nullptr) {
        return -4;
    }
    // One body serves the four public variants, which differ in how they build the two locators.
    // The same split is used for the other meter queries below.
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) { return meter->IsShowed(shown); });
}

int COLMgrVIUnit::IsMeterStatValueShowed(const tagLoc_t& u, const tagLoc_t& m, int* s1, int* s2, int* s4, int* s16)
{
    if (s1 == nullptr || s2 == nullptr || s4 == nullptr || s16 == nullptr) {
        return -4;
    }
    // The core numbers the four flags 1 to 4, while the interface calls them 1, 2, 4 and 16. The
    // third core flag therefore goes to s4 and the fourth to s16. The single results are not
    // collected: 0 means that the meter was found.
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        meter->IsStatValueShowed1(s1);
        meter->IsStatValueShowed2(s2);
        meter->IsStatValueShowed3(s4);
        meter->IsStatValueShowed4(s16);
        return 0;
    });
}

int COLMgrVIUnit::IsMeterTitleShowed(const tagLoc_t& u, const tagLoc_t& m, int* shown)
{
    if (shown == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) { return meter->IsTitleShowed(shown); });
}

int COLMgrVIUnit::IsMeterUnitShowed(const tagLoc_t& u, const tagLoc_t& m, int* shown)
{
    if (shown == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) { return meter->IsUnitShowed(shown); });
}

int COLMgrVIUnit::GetMeterPosInfo(const tagLoc_t& u, const tagLoc_t& m, tagOLVIMeterPosInfo_t* pos)
{
    if (pos == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        tagVIMeterPosInfo_t core;
        SysMemSet(&core, 0, sizeof(core));
        int ret = meter->GetPosInfo(&core);
        // The two records are copied as raw bytes, so their sizes must agree. The check stops the
        // build if one of them grows; it does not notice fields that change places within the same
        // size.
        static_assert(sizeof(core) == sizeof(*pos));
        // The copy is made whatever the core returned. After a failure pos holds the zeros set
        // above, or whatever the core had written by then.
        SysMemCpy(pos, &core, sizeof(*pos));
        return ret;
    });
}

int COLMgrVIUnit::GetMeterGraphicType(const tagLoc_t& u, const tagLoc_t& m, int* type)
{
    if (type == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) { return meter->GetGraphicType(type); });
}

int COLMgrVIUnit::GetMeterInfo(const tagLoc_t& u, const tagLoc_t& m, tagOLVIMeterInfo_t* info)
{
    if (info == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        // The conversion has no result of its own, so 0 means that both the board and the meter
        // were found.
        OLVIMeterInfoFromCore(meter, info);
        return 0;
    });
}

int COLMgrVIUnit::MeterValueToItemValue(const tagLoc_t& u, const tagLoc_t& m, const tagOLMonitorValue_t* value,
                                        tagOLMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        tagMonitorValue_t v;
        OLMonitorValueFromIF(value, &v);
        tagMonitorItemValue_t text;
        SysMemSet(&text, 0, sizeof(text));
        // The stored meter does the conversion, so its own settings take part, unlike in the raw
        // conversions above that go through the controller. On failure out stays untouched.
        int ret = meter->ToMonitorItemValue(&v, &text);
        if (ret != 0) {
            return ret;
        }
        OLMonitorItemValueToIF(&text, out);
        return 0;
    });
}

int COLMgrVIUnit::GetMeterShowTitle(const tagLoc_t& u, const tagLoc_t& m, char16_t* title)
{
    if (title == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        // The local buffer is twice as long as the 32 characters the caller's buffer must offer.
        // The core writes into the local one and the bounded copy cuts what does not fit, so a
        // long title cannot run past the caller's buffer.
        char16_t text[64];
        SysMemSet(text, 0, sizeof(text));
        int ret = meter->GetTitle(text);
        OLWcsCopyBounded(title, 32, text, 64);
        return ret;
    });
}

int COLMgrVIUnit::GetMeterShowUnit(const tagLoc_t& u, const tagLoc_t& m, char16_t* unit)
{
    if (unit == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        // Here the local buffer and the caller's have the same length, so the caller must provide
        // 16 characters. As with the title, the copy is made before the core's code is returned,
        // also when that code is a failure.
        char16_t text[16];
        SysMemSet(text, 0, sizeof(text));
        int ret = meter->GetUnitText(text);
        OLWcsCopyBounded(unit, 16, text, 16);
        return ret;
    });
}

int COLMgrVIUnit::IsMeterSupportStatValue(const tagLoc_t& u, const tagLoc_t& m, int kind, int* supported)
{
    if (supported == nullptr) {
        return -4;
    }
    return WithMeter(u, m, [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        // The kinds are the interface's own numbers 2, 4 and 16, each with its own question to the
        // core. Other numbers, 1 among them, are answered with 1 without asking the core, but only
        // once the meter has been found.
        switch (kind) {
        case 2:
            return meter->IsSupportStatValue2(supported);
        case 4:
            return meter->IsSupportStatValue4(supported);
        case 16:
            return meter->IsSupportStatValue16(supported);
        default:
            *supported = 1;
            return 0;
        }
    });
}

// The four variants of each meter family differ only in their locators; a
// missing id is -4 before anything else.
int COLMgrVIUnit::IsMeterShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown)
{
    return IsMeterShowed(ByIdx(unitIdx), ByIdx(meterIdx), shown);
}
int COLMgrVIUnit::IsMeterShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown)
{
    // The id has to be tested before the locator is built. A locator with a null id is taken as an
    // index further down, so without this test a missing id could select a meter by position
    // instead of being refused.
    return meterId == nullptr ? -4 : IsMeterShowed(ByIdx(unitIdx), ById(meterId), shown);
}
int COLMgrVIUnit::IsMeterShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown)
{
    return unitId == nullptr ? -4 : IsMeterShowed(ById(unitId), ByIdx(meterIdx), shown);
}
int COLMgrVIUnit::IsMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return unitId == nullptr || meterId == nullptr ? -4 : IsMeterShowed(ById(unitId), ById(meterId), shown);
}

int COLMgrVIUnit::IsMeterStatValueShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown1, int* shown2, int* shown4, int* shown16)
{
    // The four out pointers keep the order 1, 2, 4, 16 on their way down. They are tested together
    // in the shared body, so one null among them refuses the call before anything is written.
    return IsMeterStatValueShowed(ByIdx(unitIdx), ByIdx(meterIdx), shown1, shown2, shown4, shown16);
}
int COLMgrVIUnit::IsMeterStatValueShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return meterId == nullptr ? -4 : IsMeterStatValueShowed(ByIdx(unitIdx), ById(meterId), shown1, shown2, shown4, shown16);
}
int COLMgrVIUnit::IsMeterStatValueShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return unitId == nullptr ? -4 : IsMeterStatValueShowed(ById(unitId), ByIdx(meterIdx), shown1, shown2, shown4, shown16);
}
int COLMgrVIUnit::IsMeterStatValueShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown1, int* shown2, int* shown4, int* shown16)
{
    return unitId == nullptr || meterId == nullptr ? -4 : IsMeterStatValueShowed(ById(unitId), ById(meterId), shown1, shown2, shown4, shown16);
}

int COLMgrVIUnit::IsMeterTitleShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown)
{
    // An index is not tested here or in the shared body; it is left to the core's lookup to refuse
    // one that is out of range.
    return IsMeterTitleShowed(ByIdx(unitIdx), ByIdx(meterIdx), shown);
}
int COLMgrVIUnit::IsMeterTitleShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown)
{
    return meterId == nullptr ? -4 : IsMeterTitleShowed(ByIdx(unitIdx), ById(meterId), shown);
}
int COLMgrVIUnit::IsMeterTitleShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown)
{
    return unitId == nullptr ? -4 : IsMeterTitleShowed(ById(unitId), ByIdx(meterIdx), shown);
}
int COLMgrVIUnit::IsMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return unitId == nullptr || meterId == nullptr ? -4 : IsMeterTitleShowed(ById(unitId), ById(meterId), shown);
}

int COLMgrVIUnit::IsMeterUnitShowedInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* shown)
{
    return IsMeterUnitShowed(ByIdx(unitIdx), ByIdx(meterIdx), shown);
}
int COLMgrVIUnit::IsMeterUnitShowedInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* shown)
{
    return meterId == nullptr ? -4 : IsMeterUnitShowed(ByIdx(unitIdx), ById(meterId), shown);
}
int COLMgrVIUnit::IsMeterUnitShowedInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* shown)
{
    return unitId == nullptr ? -4 : IsMeterUnitShowed(ById(unitId), ByIdx(meterIdx), shown);
}
int COLMgrVIUnit::IsMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* shown)
{
    return unitId == nullptr || meterId == nullptr ? -4 : IsMeterUnitShowed(ById(unitId), ById(meterId), shown);
}

int COLMgrVIUnit::GetMeterPosInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterPosInfo_t* pos)
{
    // The record pointer is not tested in the four variants, because the shared body does that
    // before it looks anything up.
    return GetMeterPosInfo(ByIdx(unitIdx), ByIdx(meterIdx), pos);
}
int COLMgrVIUnit::GetMeterPosInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos)
{
    return meterId == nullptr ? -4 : GetMeterPosInfo(ByIdx(unitIdx), ById(meterId), pos);
}
int COLMgrVIUnit::GetMeterPosInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterPosInfo_t* pos)
{
    return unitId == nullptr ? -4 : GetMeterPosInfo(ById(unitId), ByIdx(meterIdx), pos);
}
int COLMgrVIUnit::GetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterPosInfo_t* pos)
{
    return unitId == nullptr || meterId == nullptr ? -4 : GetMeterPosInfo(ById(unitId), ById(meterId), pos);
}

int COLMgrVIUnit::GetMeterGraphicTypeInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int* type)
{
    return GetMeterGraphicType(ByIdx(unitIdx), ByIdx(meterIdx), type);
}
int COLMgrVIUnit::GetMeterGraphicTypeInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int* type)
{
    return meterId == nullptr ? -4 : GetMeterGraphicType(ByIdx(unitIdx), ById(meterId), type);
}
int COLMgrVIUnit::GetMeterGraphicTypeInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int* type)
{
    return unitId == nullptr ? -4 : GetMeterGraphicType(ById(unitId), ByIdx(meterIdx), type);
}
int COLMgrVIUnit::GetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* type)
{
    return unitId == nullptr || meterId == nullptr ? -4 : GetMeterGraphicType(ById(unitId), ById(meterId), type);
}

int COLMgrVIUnit::GetMeterInfoInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, tagOLVIMeterInfo_t* info)
{
    return GetMeterInfo(ByIdx(unitIdx), ByIdx(meterIdx), info);
}
int COLMgrVIUnit::GetMeterInfoInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info)
{
    return meterId == nullptr ? -4 : GetMeterInfo(ByIdx(unitIdx), ById(meterId), info);
}
int COLMgrVIUnit::GetMeterInfoInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, tagOLVIMeterInfo_t* info)
{
    return unitId == nullptr ? -4 : GetMeterInfo(ById(unitId), ByIdx(meterIdx), info);
}
int COLMgrVIUnit::GetMeterInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, tagOLVIMeterInfo_t* info)
{
    return unitId == nullptr || meterId == nullptr ? -4 : GetMeterInfo(ById(unitId), ById(meterId), info);
}

int COLMgrVIUnit::MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(int unitIdx, int meterIdx, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    // Use this family when the value belongs to a meter on a board. It needs the gate open,
    // whereas MonitorValueToMonitorItemValue works from the item id with no board involved.
    return MeterValueToItemValue(ByIdx(unitIdx), ByIdx(meterIdx), value, out);
}
int COLMgrVIUnit::MeterMonitorValueToMonitorItemValueByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return meterId == nullptr ? -4 : MeterValueToItemValue(ByIdx(unitIdx), ById(meterId), value, out);
}
int COLMgrVIUnit::MeterMonitorValueToMonitorItemValueByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return unitId == nullptr ? -4 : MeterValueToItemValue(ById(unitId), ByIdx(meterIdx), value, out);
}
int COLMgrVIUnit::MeterMonitorValueToMonitorItemValue(const _taguuid_t* unitId, const _taguuid_t* meterId, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return unitId == nullptr || meterId == nullptr ? -4 : MeterValueToItemValue(ById(unitId), ById(meterId), value, out);
}

int COLMgrVIUnit::GetMeterShowTitleInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* title)
{
    // No length is passed in, so the 32 characters written at most by the shared body are a rule
    // for callers of all four title variants.
    return GetMeterShowTitle(ByIdx(unitIdx), ByIdx(meterIdx), title);
}
int COLMgrVIUnit::GetMeterShowTitleInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* title)
{
    return meterId == nullptr ? -4 : GetMeterShowTitle(ByIdx(unitIdx), ById(meterId), title);
}
int COLMgrVIUnit::GetMeterShowTitleInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* title)
{
    return unitId == nullptr ? -4 : GetMeterShowTitle(ById(unitId), ByIdx(meterIdx), title);
}
int COLMgrVIUnit::GetMeterShowTitleInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* title)
{
    return unitId == nullptr || meterId == nullptr ? -4 : GetMeterShowTitle(ById(unitId), ById(meterId), title);
}

int COLMgrVIUnit::GetMeterShowUnitInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, char16_t* unit)
{
    // The limit for these four variants is 16 characters, not the 32 of the title, so buffers of
    // the two families are not interchangeable.
    return GetMeterShowUnit(ByIdx(unitIdx), ByIdx(meterIdx), unit);
}
int COLMgrVIUnit::GetMeterShowUnitInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, char16_t* unit)
{
    return meterId == nullptr ? -4 : GetMeterShowUnit(ByIdx(unitIdx), ById(meterId), unit);
}
int COLMgrVIUnit::GetMeterShowUnitInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, char16_t* unit)
{
    return unitId == nullptr ? -4 : GetMeterShowUnit(ById(unitId), ByIdx(meterIdx), unit);
}
int COLMgrVIUnit::GetMeterShowUnitInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, char16_t* unit)
{
    return unitId == nullptr || meterId == nullptr ? -4 : GetMeterShowUnit(ById(unitId), ById(meterId), unit);
}

int COLMgrVIUnit::IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(int unitIdx, int meterIdx, int kind, int* supported)
{
    // The kind is passed on untested, and a number without a case of its own is no error: it gives
    // 0 with supported set to 1.
    return IsMeterSupportStatValue(ByIdx(unitIdx), ByIdx(meterIdx), kind, supported);
}
int COLMgrVIUnit::IsMeterSupportStatValueInUnitByUnitIdxMeterId(int unitIdx, const _taguuid_t* meterId, int kind, int* supported)
{
    return meterId == nullptr ? -4 : IsMeterSupportStatValue(ByIdx(unitIdx), ById(meterId), kind, supported);
}
int COLMgrVIUnit::IsMeterSupportStatValueInUnitByUnitIdMeterIdx(const _taguuid_t* unitId, int meterIdx, int kind, int* supported)
{
    return unitId == nullptr ? -4 : IsMeterSupportStatValue(ById(unitId), ByIdx(meterIdx), kind, supported);
}
int COLMgrVIUnit::IsMeterSupportStatValueInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int kind, int* supported)
{
    return unitId == nullptr || meterId == nullptr ? -4 : IsMeterSupportStatValue(ById(unitId), ById(meterId), kind, supported);
}

// ----- Changing meters (gated, by ids)

int COLMgrVIUnit::CreateMeterInUnit(const _taguuid_t* unitId, int position, int shown, int graphicType,
                                    const tagOLVIMeterPosInfo_t* pos, uint32_t itemId)
{
    if (unitId == nullptr || pos == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        Obd2Core::IVIMeter* meter = nullptr;
        // The meter is made by the controller and belongs to no board yet. It is set up completely
        // first and inserted last, so a refused step leaves the board as it was.
        int ret = m_pCtrl->CreateMeter(static_cast<int>(itemId), &meter, 0.0f);
        if (ret != 0 || meter == nullptr) {
            if (meter != nullptr) {
                meter->Release();
            }
            return ret != 0 ? ret : -1;
        }
        // Each later step runs only while ret is still 0. A failure here is returned with the
        // core's own code, whereas a refused graphic type is always -1.
        ret = meter->SetShowed(shown);
        if (ret == 0) {
            // An item that does not take the type: the meter never joins the unit.
            ret = meter->SetGraphicType(graphicType) != 0 ? -1 : 0;
        }
        if (ret == 0) {
            tagVIMeterPosInfo_t core;
            static_assert(sizeof(core) == sizeof(*pos));
            // A raw copy in the other direction from GetMeterPosInfo, resting on the size check in
            // the line above.
            SysMemCpy(&core, pos, sizeof(core));
            meter->SetPosInfo(&core);
            ret = u->InsertMeter(position, meter);
        }
        // Reached on success and on failure alike, after ret is settled. It gives up the reference
        // from CreateMeter, so the meter must not be used below.
        meter->Release();
        return ret;
    });
}

int COLMgrVIUnit::RemoveMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId)
{
    if (unitId == nullptr || meterId == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) {
        // The -17 is turned into 0 inside the function, so it covers the meter alone: removing the
        // same meter twice gives 0 both times. An unknown board still gives -17, because WithUnit
        // returns that before this function runs.
        int ret = u->RemoveMeterById(*meterId);
        // An absent meter is no failure of the removal.
        return ret == -17 ? 0 : ret;
    });
}

int COLMgrVIUnit::ExchangeMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId1, const _taguuid_t* meterId2)
{
    if (unitId == nullptr || meterId1 == nullptr || meterId2 == nullptr) {
        return -4;
    }
    // Both meters are looked for on the one board, so meters cannot be exchanged between boards.
    // The core resolves the two ids and its code is returned.
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) { return u->ExchangeMeterById(*meterId1, *meterId2); });
}

int COLMgrVIUnit::ReplaceMeterInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int position)
{
    if (unitId == nullptr || meterId == nullptr) {
        return -4;
    }
    return WithUnit(ById(unitId), [&](Obd2Core::IVIUnit* u) { return u->ReplaceMeterById(*meterId, position); });
}

// One body for the on and off settings of a meter. The setter is a pointer to a member function
// taking and returning int, so a new flag of that form needs just a one-line method. The setter's
// result is dropped: 0 means that the meter was found and the setter was called.
int COLMgrVIUnit::SetMeterFlag(const _taguuid_t* unitId, const _taguuid_t* meterId,
                               int (Obd2Core::IVIMeter::*setter)(int), int on)
{
    if (unitId == nullptr || meterId == nullptr) {
        return -4;
    }
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        (meter->*setter)(on);
        return 0;
    });
}

int COLMgrVIUnit::SetMeterShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetShowed, shown);
}
int COLMgrVIUnit::SetMeterStatValue1ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetStatValueShowed1, shown);
}
int COLMgrVIUnit::SetMeterStatValue2ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetStatValueShowed2, shown);
}
int COLMgrVIUnit::SetMeterStatValue4ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    // The interface's 4 is the core's third flag, and the 16 below is its fourth, matching the
    // order in IsMeterStatValueShowed. Changing one side alone would make a flag that was set read
    // back under another number.
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetStatValueShowed3, shown);
}
int COLMgrVIUnit::SetMeterStatValue16ShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetStatValueShowed4, shown);
}
int COLMgrVIUnit::SetMeterTitleShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetTitleShowed, shown);
}
int COLMgrVIUnit::SetMeterUnitShowedInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int shown)
{
    return SetMeterFlag(unitId, meterId, &Obd2Core::IVIMeter::SetUnitShowed, shown);
}

int COLMgrVIUnit::SetMeterPosInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                        const tagOLVIMeterPosInfo_t* pos)
{
    if (unitId == nullptr || meterId == nullptr || pos == nullptr) {
        return -4;
    }
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        tagVIMeterPosInfo_t core;
        // Copies as many bytes as the core's record has. That this equals the size of the caller's
        // record is checked in GetMeterPosInfo and CreateMeterInUnit.
        SysMemCpy(&core, pos, sizeof(core));
        meter->SetPosInfo(&core);
        return 0;
    });
}

int COLMgrVIUnit::SetMeterGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType)
{
    if (unitId == nullptr || meterId == nullptr) {
        return -4;
    }
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        // Each refusal by the core becomes -1, as in CreateMeterInUnit, so the core's own reason
        // is not visible to the caller. The same -1 also stands for boards that are not ready.
        return meter->SetGraphicType(graphicType) != 0 ? -1 : 0;
    });
}

int COLMgrVIUnit::SetMeterBaseInfoInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId,
                                         const tagOLVIMeterBaseInfo_t* base)
{
    if (unitId == nullptr || meterId == nullptr || base == nullptr) {
        return -4;
    }
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        tagVIMeterBaseInfo_t core;
        // The conversion needs no cleared record before it here, as in the raw conversion above,
        // and the whole base record is replaced in one call.
        OLVIMeterFromIF(base, &core);
        meter->SetBaseInfo(&core);
        return 0;
    });
}

int COLMgrVIUnit::IsMeterSupportGraphicTypeInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int graphicType,
                                                  int* supported)
{
    if (unitId == nullptr || meterId == nullptr || supported == nullptr) {
        return -4;
    }
    *supported = 0;
    // The answer comes from the kind of the meter's item and not from the meter's own list of
    // types, so it follows the same rule as IsSupportGraphicType. It was set to 0 beforehand, so a
    // missing meter leaves 0 next to the error code.
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        int item = 0;
        meter->GetItemId(&item);
        *supported = TakesEveryGraphicType(ItemKind(m_pCtrl, static_cast<uint32_t>(item)))
                || graphicType == VI_METER_GRAPHIC_TEXT ? 1 : 0;
        return 0;
    });
}

int COLMgrVIUnit::GetMeterSupportGraphicTypeCntInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int* count)
{
    if (unitId == nullptr || meterId == nullptr || count == nullptr) {
        return -4;
    }
    *count = 0;
    // The count was set to 0 before the lookup, so a loop over the types runs zero times even if
    // the caller overlooks the error.
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        return meter->GetSupportGraphicTypeCnt(count);
    });
}

int COLMgrVIUnit::GetMeterSupportGraphicTypeByIdxInUnit(const _taguuid_t* unitId, const _taguuid_t* meterId, int index,
                                                        int* graphicType)
{
    if (unitId == nullptr || meterId == nullptr || graphicType == nullptr) {
        return -4;
    }
    *graphicType = 1;
    return WithMeter(ById(unitId), ById(meterId), [&](Obd2Core::IVIUnit*, Obd2Core::IVIMeter* meter) {
        // The core writes into a local variable, so a failed call leaves the 1 set above in the
        // caller's variable. The code still has to be read to tell that preset from a real answer.
        int type = 0;
        int ret = meter->GetSupportGraphicTypeByIdx(index, &type);
        if (ret == 0) {
            *graphicType = type;
        }
        return ret;
    });
}

// ----- Cloud search and download (not gated)

int COLMgrVIUnit::BeginSearchUnits(int sortKind, int pageSize, IOLIFSearchSink* sink)
{
    // The worker pointer is tested here, not the open flag or the gate, so a search does not
    // depend on the boards being free. The sink is left for Begin to judge.
    auto* search = m_family.Search();
    return search != nullptr ? search->Begin(sortKind, pageSize, sink) : -1;
}

int COLMgrVIUnit::NextSearchUnits()
{
    auto* search = m_family.Search();
    // Has no argument, because the sort order and page size were given to the same worker in
    // BeginSearchUnits.
    return search != nullptr ? search->Next() : -1;
}

int COLMgrVIUnit::EndSearchUnits()
{
    auto* search = m_family.Search();
    return search != nullptr ? search->End() : -1;
}

int COLMgrVIUnit::GetSearchUnitsCnt(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    // The worker is fetched anew in each call and not kept, so no pointer to it can grow stale in
    // this class.
    auto* search = m_family.Search();
    if (search == nullptr) {
        return -1;
    }
    *count = search->GetUnitCnt();
    return 0;
}

int COLMgrVIUnit::GetSearchUnitIdxInfoAtIdx(int index, tagOLVIUnitIdxInfo_t* info)
{
    if (info == nullptr) {
        return -4;
    }
    auto* search = m_family.Search();
    // The index counts within the search results and has nothing to do with the account's own list
    // used by GetUnitIdxInfoAtIdx.
    return search != nullptr ? search->GetUnitIdxInfoAtIdx(index, info) : -1;
}

int COLMgrVIUnit::GetSearchUnitsLastTime(int* time)
{
    if (time == nullptr) {
        return -4;
    }
    auto* search = m_family.Search();
    // Tested before the caller's variable is written, so -1 leaves it unchanged.
    if (search == nullptr) {
        return -1;
    }
    *time = search->GetSearchTime();
    return 0;
}

int COLMgrVIUnit::GetSearchUnitsLastSortKind(int* sortKind)
{
    if (sortKind == nullptr) {
        return -4;
    }
    auto* search = m_family.Search();
    if (search == nullptr) {
        return -1;
    }
    *sortKind = search->GetSortKind();
    return 0;
}

int COLMgrVIUnit::BeginDownloadUnit(const _taguuid_t* unitId, IOLIFSearchSink* sink)
{
    // The sink is required here, whereas BeginSearchUnits passes on whatever it is given.
    if (unitId == nullptr || sink == nullptr) {
        return -4;
    }
    auto* download = m_family.Download();
    return download != nullptr ? download->Begin(unitId, sink) : -1;
}

int COLMgrVIUnit::EndDownloadUnit()
{
    // Asks the download worker and not the search worker, so ending a download makes no call on a
    // search.
    auto* download = m_family.Download();
    return download != nullptr ? download->End() : -1;
}
