/*
 * Answers questions about the catalogue of monitor items and manages the list of diagnosis units,
 * by checking arguments, calling the core's unit controller and converting records between the
 * core's layout and the online one. Catalogue calls need the manager open with a controller. Calls
 * on the unit list also need m_family to report its units ready. Searches and downloads go
 * straight to m_family's workers. Open fetches the controller and Close drops it. Units are
 * fetched as references that have to be released.
 */
#include "online/dashboards/COLMgrDiagUnit.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/DiagnoseTraceLeafCond.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/IOLDiagEnv.h"

namespace {

// Position is the index shown to callers, value is the sub-item id. No entry is 0, which leaves 0
// free for SubItemAt to mean an index outside the table.
constexpr int32_t kSubItemOrder[79] = {
    1024, 1026, 1036, 1037, 1035, 1038, 1088, 1028, 1029, 1034, 1039, 1040,
    1025, 1087, 1055, 1056, 1099, 1100, 4096, 4097, 1027, 1030, 1031, 1032,
    1033, 1041, 1042, 1043, 1053, 1044, 1045, 1046, 1047, 1048, 1049, 1050,
    1051, 1052, 1054, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065,
    1066, 1067, 1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077,
    1078, 1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1089, 1090, 1091,
    1092, 1093, 1094, 1095, 1096, 1097, 1098,
};
// The same scheme for trace items: index 0 is item 1051, index 1 is item 1052. Reordering the
// entries changes what every caller's index means.
constexpr int32_t kTraceItemOrder[141] = {
    1051, 1052, 1050, 1053, 1135, 1039, 1040, 1049, 1054, 1055, 1024, 1025,
    1076, 1077, 1146, 1147, 1100, 1101, 1037, 1038, 4100, 4101, 4102, 4103,
    4104, 4105, 4106, 4107, 4108, 4096, 4097, 4098, 4099, 1096, 1097, 1098,
    1099, 1102, 1103, 1074, 1075, 1078, 1079, 4109, 4110, 4111, 4112, 1056,
    1057, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1136, 1137, 1138,
    1139, 1140, 1141, 1142, 1143, 1144, 1145, 1120, 1121, 1122, 1123, 1026,
    1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1119, 1124,
    1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1134, 1058, 1059,
    1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071,
    1072, 1073, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089,
    1090, 1091, 1092, 1093, 1094, 1095, 1104, 1105, 1106, 1107, 1108, 1109,
    1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118,
};

// More values than any enumerated trace item has: bounds what a value range
// of the catalogue can make us allocate.
constexpr int32_t kMaxEnumValues = 4096;
// More items than a unit holds; bounds the arrays a caller's count describes.
constexpr int32_t kMaxBoardItems = 4096;

// Null when the unit is not of the asked type, so callers must test the result before using it.
template <class T>
T* As(Obd2Core::IUnitBase* unit)
{
    return dynamic_cast<T*>(unit);
}

// Releases a unit reference at the end of a scope.
struct tagUnitRef_t {
    // Filled through its address by the controller's getters. The struct must not be copied, as
    // both copies would then release the same reference.
    Obd2Core::IUnitBase* unit = nullptr;
    ~tagUnitRef_t()
    {
        if (unit != nullptr) unit->Release();
    }
};

} // namespace

// Index 1 gives 1026; a negative index or one past the end gives 0, which the caller turns into
// -4.
int32_t COLMgrDiagUnit::SubItemAt(int index)
{
    return index >= 0 && index < kSubItemCount ? kSubItemOrder[index] : 0;
}

int32_t COLMgrDiagUnit::TraceItemAt(int index)
{
    return index >= 0 && index < kTraceItemCount ? kTraceItemOrder[index] : 0;
}

COLMgrDiagUnit::COLMgrDiagUnit(IOLDiagEnv* env)
    : m_pEnv(env), m_bOpened(0), m_bOnline(0), m_pCtrl(nullptr)
{
}

COLMgrDiagUnit::~COLMgrDiagUnit() { Close(); }

int COLMgrDiagUnit::Open(int online, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        return 0;
    }
    // May be null. Open still succeeds then, and the calls that need the controller answer -1.
    m_pCtrl = m_pEnv != nullptr ? m_pEnv->GetDiagUnitCtrl() : nullptr;
    m_bOpened = 1;
    m_bOnline = online != 0 ? 1 : 0;
    m_family.Open(m_bOnline, m_pCtrl, m_pEnv != nullptr ? m_pEnv->GetDiagCache() : nullptr);
    return 0;
}

int COLMgrDiagUnit::SetOnline(const tagOLUserLoginResult_t*)
{
    if (m_bOpened == 0) {
        return -1;
    }
    // Already online, so the family is told only once per opening.
    if (m_bOnline != 0) {
        return 0;
    }
    m_bOnline = 1;
    return m_family.SetOnline();
}

int COLMgrDiagUnit::Close()
{
    if (m_bOpened == 0) {
        return 0;
    }
    // The state is cleared before the family closes, so a unit call arriving meanwhile finds the
    // manager closed and answers -1.
    m_bOpened = 0;
    m_bOnline = 0;
    m_pCtrl = nullptr;
    m_family.Close();
    return 0;
}

int COLMgrDiagUnit::Run()
{
    // 10 when closed, the value COLMgrDiag and COLMgrDiagReport also give then.
    return m_bOpened != 0 ? m_family.Run() : 10;
}

int COLMgrDiagUnit::IsUnitsReady()
{
    if (m_bOpened == 0) {
        return 0;
    }
    return m_family.IsUnitsReady();
}

// ----- raw monitor items

#define OL_OPENED()                                  \
    do {                                             \
        if (m_bOpened == 0 || m_pCtrl == nullptr) {  \
            return -1;                               \
        }                                            \
    } while (0)

// Stricter than OL_OPENED: IsUnitsReady is already 0 for a closed manager and also waits for the
// family. The calls on the unit list use this one, the catalogue calls the other.
#define OL_UNITS()                                   \
    do {                                             \
        if (IsUnitsReady() == 0 || m_pCtrl == nullptr) { \
            return -1;                               \
        }                                            \
    } while (0)

int COLMgrDiagUnit::GetRawModeMonitorItemCnt(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    return m_pCtrl->GetRawModeMonitorItemCnt(out);
}

// The record is converted only on success, so a failed call leaves the caller's out as it was. The
// other single-item getters of the catalogue do the same.
int COLMgrDiagUnit::GetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    // Checked before the cast below, which would turn -1 into 4294967295.
    if (index < 0) return -4;
    tagMonitorItem_t item{};
    int ret = m_pCtrl->GetRawModeMonitorItemByIdx(static_cast<uint32_t>(index), &item);
    if (ret == 0) OLMonitorItemToIF(&item, out);
    return ret;
}

int COLMgrDiagUnit::GetRawModeMonitorItemById(uint32_t id, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    tagMonitorItem_t item{};
    int ret = m_pCtrl->GetRawModeMonitorItem(static_cast<int32_t>(id), &item);
    if (ret == 0) OLMonitorItemToIF(&item, out);
    return ret;
}

int COLMgrDiagUnit::GetRawModeMonitorSubItemCnt(uint32_t id, int32_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    return m_pCtrl->GetRawModeMonitorSubItemCnt(static_cast<int32_t>(id), out);
}

// Item 1 goes through the table of this file, every other item through the core's own order. For
// id 1 and index 1 the table gives 1026, and that sub-item is then fetched by its id.
int COLMgrDiagUnit::GetRawModeMonitorSubItemByIdx(uint32_t id, int32_t index, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    tagMonitorItem_t item{};
    int ret = 0;
    if (id == 1) {
        // The online layer lists the sensor sub-items in an order of its own.
        const int32_t sub = SubItemAt(index);
        if (sub == 0) return -4;
        ret = m_pCtrl->GetRawModeMonitorSubItem(1, sub, &item);
    } else {
        if (index < 0) return -4;
        ret = m_pCtrl->GetRawModeMonitorSubItemByIdx(static_cast<int32_t>(id), static_cast<uint32_t>(index), &item);
    }
    if (ret == 0) OLMonitorItemToIF(&item, out);
    return ret;
}

int COLMgrDiagUnit::GetRawModeMonitorSubItemById(uint32_t id, uint32_t sub, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    tagMonitorItem_t item{};
    int ret = m_pCtrl->GetRawModeMonitorSubItem(static_cast<int32_t>(id), static_cast<int32_t>(sub), &item);
    if (ret == 0) OLMonitorItemToIF(&item, out);
    return ret;
}

int COLMgrDiagUnit::GetRawTraceMonitorItemCnt(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    return m_pCtrl->GetRawTraceMonitorItemCnt(out);
}

int COLMgrDiagUnit::GetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    // The index is a position in this file's table, not in the core's list: index 0 asks the core
    // for item 1051.
    const int32_t id = TraceItemAt(index);
    if (id == 0) return -4;
    tagMonitorItem_t item{};
    int ret = m_pCtrl->GetRawTraceMonitorItem(id, &item);
    if (ret == 0) OLMonitorItemToIF(&item, out);
    return ret;
}

int COLMgrDiagUnit::GetRawTraceMonitorItemById(uint32_t id, tagOLMonitorItem_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    tagMonitorItem_t item{};
    int ret = m_pCtrl->GetRawTraceMonitorItem(static_cast<int32_t>(id), &item);
    if (ret == 0) OLMonitorItemToIF(&item, out);
    return ret;
}

int COLMgrDiagUnit::GetNumberTraceMonitorItemMinMaxValue(uint32_t id, tagOLMonitorValue_t* min,
                                                         tagOLMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) return -4;
    OL_OPENED();
    tagMonitorValue_t lo{}, hi{};
    int ret = m_pCtrl->GetTraceMonitorItemValueRange(static_cast<int32_t>(id), &lo, &hi);
    // Both are written even when the core fails. They start as zero, so the caller then gets
    // converted zeros unless the core had filled them.
    OLMonitorValueToIF(&lo, min);
    OLMonitorValueToIF(&hi, max);
    return ret;
}

// Fills out with one entry for each value in the item's range. No array size is passed, so the
// caller must have room for max - min + 1 entries, taken from the same range that
// GetNumberTraceMonitorItemMinMaxValue reports.
int COLMgrDiagUnit::GetTraceMonitorItemsInEnum(uint32_t id, tagOLMonitorItemValue_t* out)
{
    if (out == nullptr) return -4;
    OL_OPENED();
    tagMonitorValue_t lo{}, hi{};
    int ret = m_pCtrl->GetTraceMonitorItemValueRange(static_cast<int32_t>(id), &lo, &hi);
    if (ret != 0) return ret;
    // Both ends count: a range from 0 to 3 gives 4 values. The 64-bit arithmetic keeps a very wide
    // range from overflowing before it is tested.
    const int64_t n = static_cast<int64_t>(hi.iValue) - lo.iValue + 1;
    // An empty or reversed range is no error; it answers 0 and leaves out untouched.
    if (n <= 0) return 0;
    if (n > kMaxEnumValues) return -1;
    // The core is given no length in the call below, so this buffer must be sized from the range
    // before it is filled.
    std::vector<tagMonitorItemValue_t> values(static_cast<size_t>(n));
    std::memset(values.data(), 0, values.size() * sizeof(tagMonitorItemValue_t));
    ret = m_pCtrl->GetTraceMonitorItemsInEnum(static_cast<int32_t>(id), values.data());
    if (ret != 0) return ret;
    for (size_t i = 0; i < values.size(); ++i) {
        OLMonitorItemValueToIF(&values[i], &out[i]);
    }
    return 0;
}

int COLMgrDiagUnit::TraceMonitorValueToMonitorItemValue(uint32_t id, const tagOLMonitorValue_t* value,
                                                        tagOLMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) return -4;
    OL_OPENED();
    tagMonitorValue_t v{};
    OLMonitorValueFromIF(value, &v);
    tagMonitorItemValue_t text{};
    // The value is converted to the core's layout first, then the core supplies the item value for
    // it. The result is converted back whatever the return code is, from a record that starts as
    // zero.
    int ret = m_pCtrl->GetTraceMonitorItemValueText(static_cast<int32_t>(id), &v, &text);
    OLMonitorItemValueToIF(&text, out);
    return ret;
}

// ----- the unit list

int COLMgrDiagUnit::FindUnit(const _taguuid_t* unit, Obd2Core::IUnitBase** out)
{
    *out = nullptr;
    int ret = m_pCtrl->GetUnitByUuid(*unit, out);
    // Turns a success without a unit into -17, the code RemoveUnit also gives for an unlisted one.
    // Callers can therefore use the pointer whenever the answer is 0. The reference is theirs to
    // release, which they do through tagUnitRef_t.
    if (ret == 0 && *out == nullptr) ret = -17;
    return ret;
}

int COLMgrDiagUnit::GetUnitCnt(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_UNITS();
    // A local that starts at 0, so a failed count reaches the caller as 0 unless the core wrote
    // something else.
    int n = 0;
    int ret = m_pCtrl->GetUnitCount(&n);
    *out = n;
    return ret;
}

int COLMgrDiagUnit::GetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out)
{
    if (out == nullptr) return -4;
    OL_UNITS();
    // Declared before the fetch, so the reference is released on every return below it, also after
    // an error.
    tagUnitRef_t ref;
    int ret = m_pCtrl->GetUnitByIdx(index, &ref.unit);
    if (ret != 0) return ret;
    OLDiagUnitIdxInfoFromCore(ref.unit, out);
    return 0;
}

int COLMgrDiagUnit::GetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out)
{
    if (unit == nullptr || out == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    if (ret != 0) return ret;
    OLDiagUnitIdxInfoFromCore(ref.unit, out);
    return 0;
}

// Copies a unit's content into a board whose arrays are allocated here with new[] and belong to
// the caller afterwards. out is zeroed without being freed, so it must not still hold arrays from
// an earlier call.
int COLMgrDiagUnit::DashBoardFromCore(Obd2Core::IUnitBase* unit, tagOLDiagDashBoard_t* out)
{
    std::memset(out, 0, sizeof(*out));
    int kind = 0;
    unit->GetKind(&kind);
    // Both tests must hold for the mode branch. A unit that fails either is described as a trace
    // unit below.
    if (auto* mode = As<Obd2Core::IDiagnoseModeUnit>(unit); kind == 1 && mode != nullptr) {
        out->kind = 1;
        int32_t cond = 0;
        uint32_t param = 0;
        mode->GetStartCond(&cond);
        mode->GetStartParam(&param);
        out->mode.startCond = cond;
        out->mode.startParam = static_cast<int32_t>(param);
        int32_t n = 0;
        mode->GetItemCnt(&n);
        if (n <= 0) return 0;
        // Three parallel arrays, one entry per item. With two items having 3 and 0 sub-items,
        // subItemCounts is {3, 0}, subItems[0] has three entries and subItems[1] has a single
        // zero.
        out->mode.itemIds = new int32_t[static_cast<size_t>(n)]();
        out->mode.subItemCounts = new int32_t[static_cast<size_t>(n)]();
        out->mode.subItems = new int32_t*[static_cast<size_t>(n)]();
        out->mode.count = n;
        for (int32_t i = 0; i < n; ++i) {
            int32_t item = 0;
            mode->GetItemByIdx(i, &item);
            out->mode.itemIds[i] = item;
            int32_t subs = 0;
            mode->GetSubItemCnt(item, &subs);
            if (subs < 0) subs = 0;
            out->mode.subItemCounts[i] = subs;
            // At least one entry is allocated, so subItems[i] is a real array even for an item
            // without sub-items; subItemCounts[i] tells how many entries count.
            out->mode.subItems[i] = new int32_t[static_cast<size_t>(subs > 0 ? subs : 1)]();
            for (int32_t j = 0; j < subs; ++j) {
                mode->GetSubItem(item, j, &out->mode.subItems[i][j]);
            }
        }
        return 0;
    }
    auto* trace = As<Obd2Core::IDiagnoseTraceUnit>(unit);
    out->kind = 2;
    // A unit that is not a trace unit after all still answers 0, as kind 2 with zeroed content.
    if (trace == nullptr) return 0;
    Obd2Core::tagDiagnoseTraceCond_t node{};
    trace->GetBeginCond(&node);
    OLDiagTraceCondToIF(&node, &out->trace.beginCond);
    // The converted copy is in out by now, so the core's condition is freed before the node is
    // used again.
    OLDiagTraceCondFree(&node);
    // Clears what the begin condition left behind, so that the end condition starts from an empty
    // node even if the core fills in nothing.
    std::memset(&node, 0, sizeof(node));
    trace->GetEndCond(&node);
    OLDiagTraceCondToIF(&node, &out->trace.endCond);
    OLDiagTraceCondFree(&node);
    int32_t n = 0;
    trace->GetItemCnt(&n);
    // Without items the array pointers stay null and the count 0, while the two conditions are
    // still delivered.
    if (n <= 0) return 0;
    out->trace.itemIds = new int32_t[static_cast<size_t>(n)]();
    out->trace.itemAttrs = new int32_t[static_cast<size_t>(n)]();
    out->trace.count = n;
    for (int32_t i = 0; i < n; ++i) {
        trace->GetItemByIdx(i, &out->trace.itemIds[i]);
        trace->GetItemAttrByIdx(i, &out->trace.itemAttrs[i]);
    }
    return 0;
}

// Touches out only once the unit is found; on success the arrays in it are the caller's, as
// described at DashBoardFromCore.
int COLMgrDiagUnit::GetUnitDashBoardAtIdx(int32_t index, tagOLDiagDashBoard_t* out)
{
    if (out == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = m_pCtrl->GetUnitByIdx(index, &ref.unit);
    if (ret != 0) return ret;
    return DashBoardFromCore(ref.unit, out);
}

int COLMgrDiagUnit::GetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out)
{
    if (unit == nullptr || out == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    if (ret != 0) return ret;
    return DashBoardFromCore(ref.unit, out);
}

int COLMgrDiagUnit::GetUnitDiagKindAtIdx(int32_t index, int32_t* kind)
{
    if (kind == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = m_pCtrl->GetUnitByIdx(index, &ref.unit);
    if (ret != 0) return ret;
    int k = 0;
    ret = ref.unit->GetKind(&k);
    *kind = OLDiagKindToIF(k);
    return ret;
}

int COLMgrDiagUnit::GetUnitDiagKind(const _taguuid_t* unit, int32_t* kind)
{
    if (unit == nullptr || kind == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    if (ret != 0) return ret;
    int k = 0;
    ret = ref.unit->GetKind(&k);
    *kind = OLDiagKindToIF(k);
    return ret;
}

int COLMgrDiagUnit::ApplyDashBoard(Obd2Core::IUnitBase* unit, const tagOLDiagDashBoard_t* board)
{
    // Every setter runs; the answer is the first one that failed, so that a
    // content the core refused is not reported as stored.
    int first = 0;
    // Remembers the first failure only: results 0, -1, -4 in that order leave first at -1.
    auto keep = [&first](int ret) {
        if (first == 0 && ret != 0) first = ret;
    };
    // Any kind other than 1 is taken as a trace board.
    if (board->kind == 1) {
        auto* mode = As<Obd2Core::IDiagnoseModeUnit>(unit);
        const tagOLDiagModeDashBoard_t& m = board->mode;
        if (mode == nullptr) return -4;
        // Tested before the first setter, so a board refused here changes nothing in the unit. A
        // count of 0 may come with a null itemIds.
        if (m.count < 0 || m.count > kMaxBoardItems || (m.count > 0 && m.itemIds == nullptr)) return -4;
        keep(mode->SetStartCond(OLDiagModeCheckKindFromIF(m.startCond)));
        keep(mode->SetStartParam(static_cast<uint32_t>(m.startParam)));
        // The items go in before their sub-items, which are set per item id in the loop below.
        keep(mode->SetItems(m.count, m.itemIds));
        for (int32_t i = 0; i < m.count; ++i) {
            // A board without a subItemCounts array is valid and means no sub-items for any item.
            const int32_t n = m.subItemCounts != nullptr ? m.subItemCounts[i] : 0;
            const int32_t* subs = m.subItems != nullptr ? m.subItems[i] : nullptr;
            // One bad sub-item list is recorded as -4 and skipped, and the remaining items are
            // still stored. A zero or negative count is not an error; nothing is sent for that
            // item.
            if (n > kMaxBoardItems || (n > 0 && subs == nullptr)) {
                keep(-4);
                continue;
            }
            if (n > 0) keep(mode->SetSubItems(m.itemIds[i], n, subs));
        }
        return first;
    }
    auto* trace = As<Obd2Core::IDiagnoseTraceUnit>(unit);
    const tagOLDiagTraceDashBoard_t& t = board->trace;
    if (trace == nullptr) return -4;
    if (t.count < 0 || t.count > kMaxBoardItems || (t.count > 0 && t.itemIds == nullptr)) return -4;
    Obd2Core::tagDiagnoseTraceCond_t node{};
    int ret = OLDiagTraceCondFromIF(&t.beginCond, &node);
    // When the conversion fails, its own code is kept and the core's setter is not called with a
    // half-built condition.
    keep(ret == 0 ? trace->SetBeginCond(&node) : ret);
    OLDiagTraceCondFree(&node);
    ret = OLDiagTraceCondFromIF(&t.endCond, &node);
    keep(ret == 0 ? trace->SetEndCond(&node) : ret);
    OLDiagTraceCondFree(&node);
    keep(trace->SetItems(t.count, t.itemIds));
    // Attributes are optional and addressed by position, so they can only follow SetItems, which
    // puts the items in place.
    if (t.itemAttrs != nullptr) {
        for (int32_t i = 0; i < t.count; ++i) {
            keep(trace->SetItemAttrByIdx(i, t.itemAttrs[i]));
        }
    }
    return first;
}

// Builds the unit completely before listing it. The reference from CreateUnit is released at the
// end of the method, whether or not the unit was added.
int COLMgrDiagUnit::CreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title,
                                            const char16_t* desc, int32_t vehicleType)
{
    if (board == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = m_pCtrl->CreateUnit(OLDiagKindFromIF(board->kind), &ref.unit);
    // A core success without a unit is turned into -1, so the lines below can rely on the pointer.
    if (ret != 0 || ref.unit == nullptr) return ret != 0 ? ret : -1;
    ret = ApplyDashBoard(ref.unit, board);
    if (ret != 0) return ret;   // nothing was listed
    // Description and title are optional, and the results of these setters are not looked at; only
    // the board and the listing decide the answer.
    if (desc != nullptr) ref.unit->SetDesc(desc);
    if (title != nullptr) ref.unit->SetTitle(title);
    ref.unit->SetVehicleType(static_cast<uint32_t>(vehicleType));
    return m_pCtrl->AddUnit(0, ref.unit);
}

// A unit already listed is a success with nothing to do; otherwise the family installs it, and its
// result is the answer. A failed IsHasUnit leaves has at 0 unless the core wrote it, which leads
// to the install.
int COLMgrDiagUnit::UserUnit(const _taguuid_t* unit)
{
    if (unit == nullptr) return -4;
    OL_UNITS();
    int has = 0;
    m_pCtrl->IsHasUnit(*unit, &has);
    if (has != 0) return 0;
    return m_family.Install(unit);
}

int COLMgrDiagUnit::RemoveUnit(const _taguuid_t* unit)
{
    if (unit == nullptr) return -4;
    OL_UNITS();
    // The core's removal expects a listed unit.
    int has = 0;
    m_pCtrl->IsHasUnit(*unit, &has);
    if (has == 0) return -17;
    return m_pCtrl->RemoveUnit(*unit);
}

int COLMgrDiagUnit::ShareUnit(const _taguuid_t* unit, int32_t shared)
{
    if (unit == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    // The setter runs first, as an argument; StoreShownChange receives its result together with
    // the unit. Sharing passes true as the last argument, while the title, description and vehicle
    // type below pass false.
    return ret != 0 ? ret : m_family.StoreShownChange(ref.unit->SetShared(shared), ref.unit, true);
}

int COLMgrDiagUnit::SetUnitTitle(const _taguuid_t* unit, const char16_t* title)
{
    if (unit == nullptr || title == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    return ret != 0 ? ret : m_family.StoreShownChange(ref.unit->SetTitle(title), ref.unit, false);
}

int COLMgrDiagUnit::SetUnitDesc(const _taguuid_t* unit, const char16_t* desc)
{
    if (unit == nullptr || desc == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    return ret != 0 ? ret : m_family.StoreShownChange(ref.unit->SetDesc(desc), ref.unit, false);
}

int COLMgrDiagUnit::SetUnitVehicleType(const _taguuid_t* unit, int32_t type)
{
    if (unit == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    return ret != 0 ? ret
                    : m_family.StoreShownChange(ref.unit->SetVehicleType(static_cast<uint32_t>(type)), ref.unit, false);
}

int COLMgrDiagUnit::SetUnitSamplePic(const _taguuid_t* unit, const char* srcPath)
{
    if (unit == nullptr || srcPath == nullptr) return -4;
    OL_UNITS();
    _taguuid_t id{};
    // The picture gets a newly generated id as its name, so setting another one does not depend on
    // the name used before.
    SysUuidGenerate(&id);
    char name[256] = {};
    SysFormatUuid("%s", &id, name);
    char16_t wname[64] = {};
    // Widens the name one character at a time, which is enough for the characters of a formatted
    // id. Stopping at 63 keeps the last element zero, so wname is always terminated.
    for (int i = 0; i < 63 && name[i] != 0; ++i) wname[i] = static_cast<char16_t>(name[i]);
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    // Goes to the unit directly, not through StoreShownChange as the title and description do.
    return ret != 0 ? ret : ref.unit->SetSamplePic(wname, srcPath);
}

int COLMgrDiagUnit::SetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board)
{
    if (unit == nullptr || board == nullptr) return -4;
    OL_UNITS();
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    if (ret != 0) return ret;
    int kind = 0;
    ref.unit->GetKind(&kind);
    // A unit keeps the kind it was created with: a trace board for a mode unit is refused with -4
    // before any setter runs.
    if (kind != OLDiagKindFromIF(board->kind)) return -4;
    return ApplyDashBoard(ref.unit, board);
}

// Changes the value of one leaf in a start or end condition. The core hands out and takes whole
// conditions, so the condition is read, one leaf is rewritten, and all of it is set again.
int COLMgrDiagUnit::SetLeafValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value,
                                 bool begin)
{
    if (unit == nullptr || value == nullptr) return -4;
    OL_UNITS();
    if (leaf < 0) return -4;
    tagUnitRef_t ref;
    int ret = FindUnit(unit, &ref.unit);
    if (ret != 0) return ret;
    auto* trace = As<Obd2Core::IDiagnoseTraceUnit>(ref.unit);
    int kind = 0;
    ref.unit->GetKind(&kind);
    // The unit exists but has no trace conditions, hence -1 and not the -17 of a missing unit.
    if (trace == nullptr || kind != 2) return -1;
    Obd2Core::tagDiagnoseTraceCond_t node{};
    ret = begin ? trace->GetBeginCond(&node) : trace->GetEndCond(&node);
    if (ret == 0) {
        // Assumes refusal: the answer stays -1 when the leaf index is past the end, there are no
        // leaves, or the leaf may not be changed. Only the setter below replaces it.
        ret = -1;
        if (leaf < node.iLeafCount && node.pLeaves != nullptr) {
            auto* leaves = static_cast<Obd2Core::tagDiagnoseTraceLeafCond_t*>(node.pLeaves);
            // Only a leaf with the lowest attribute bit set takes a new value: an iAttr of 1 or 3
            // passes, 2 does not.
            if ((leaves[leaf].iAttr & 1) != 0) {
                OLDiagLeafValueFromIF(value, leaves[leaf].abBytes);
                ret = begin ? trace->SetBeginCond(&node) : trace->SetEndCond(&node);
            }
        }
    }
    // Reached on every path after the read. The node started as zeros, so it can be freed even
    // when the read failed.
    OLDiagTraceCondFree(&node);
    return ret;
}

int COLMgrDiagUnit::SetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf,
                                                          const tagOLDiagTraceSatisfyValue_t* value)
{
    return SetLeafValue(unit, leaf, value, true);
}

// Shares SetLeafValue with the begin condition above; the flag alone picks which condition is read
// and written back, and the leaf index counts within that one.
int COLMgrDiagUnit::SetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf,
                                                        const tagOLDiagTraceSatisfyValue_t* value)
{
    return SetLeafValue(unit, leaf, value, false);
}

// ----- the cloud (independent of the units' readiness)

int COLMgrDiagUnit::BeginSearchUnits(int32_t sortKind, int32_t pageSize, IOLIFSearchSink* sink)
{
    if (sink == nullptr) return -4;
    // Fetched again in each call and not kept, since the family may have no search worker at the
    // moment; the search calls then answer -1.
    auto* search = m_family.Search();
    return search != nullptr ? search->Begin(sortKind, pageSize, sink) : -1;
}

// Continues the search begun above; sort kind, page size and sink are not passed again, because
// the worker has them.
int COLMgrDiagUnit::NextSearchUnits()
{
    auto* search = m_family.Search();
    return search != nullptr ? search->Next() : -1;
}

int COLMgrDiagUnit::EndSearchUnits()
{
    auto* search = m_family.Search();
    return search != nullptr ? search->End() : -1;
}

// Gives the number of units the search worker holds, the range for the index of
// GetSearchUnitIdxInfoAtIdx.
int COLMgrDiagUnit::GetSearchUnitsCnt(int32_t* out)
{
    if (out == nullptr) return -4;
    auto* search = m_family.Search();
    if (search == nullptr) return -1;
    *out = search->GetUnitCnt();
    return 0;
}

// Describes a search result, not a listed unit, so it neither needs the units ready nor fetches a
// unit from the controller.
int COLMgrDiagUnit::GetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out)
{
    if (out == nullptr) return -4;
    auto* search = m_family.Search();
    return search != nullptr ? search->GetUnitIdxInfoAtIdx(index, out) : -1;
}

int COLMgrDiagUnit::GetSearchUnitsLastTime(int32_t* out)
{
    if (out == nullptr) return -4;
    auto* search = m_family.Search();
    if (search == nullptr) return -1;
    *out = search->GetSearchTime();
    return 0;
}

// Reads back the sort kind from the worker; without a worker the answer is -1 and out is left as
// it was.
int COLMgrDiagUnit::GetSearchUnitsLastSortKind(int32_t* out)
{
    if (out == nullptr) return -4;
    auto* search = m_family.Search();
    if (search == nullptr) return -1;
    *out = search->GetSortKind();
    return 0;
}

// Uses a worker of its own, so it can be called without a search before it; the unit id is all it
// needs besides the sink.
int COLMgrDiagUnit::BeginDownloadUnit(const _taguuid_t* unit, IOLIFSearchSink* sink)
{
    if (unit == nullptr || sink == nullptr) return -4;
    auto* download = m_family.Download();
    return download != nullptr ? download->Begin(unit, sink) : -1;
}

// Names no unit: it ends whatever the download worker has under way, and answers -1 when the
// family has no such worker.
int COLMgrDiagUnit::EndDownloadUnit()
{
    auto* download = m_family.Download();
    return download != nullptr ? download->End() : -1;
}
