/*
 * Answers questions about the raw monitor items: how many there are, what each is called, and its
 * range, unit and value texts. The by-index calls check the index, map it to an id and go on to
 * the by-id calls, which build the record. Titles and units come from the configuration, whose
 * pointer Init stores and Uninit clears. Without a configuration the record calls still return 0,
 * with empty texts.
 */
#include "core/diagnosis/CDiagnoseUnitCtrl.h"

#include <cstring>

#include "core/dashboard/DataItemOps.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CDiagnoseRel.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/DataItemTable.h"
#include "core/samples/ItemTextTools.h"

namespace Obd2Core {

namespace {

// Units of every text the configuration hands out.
constexpr int kTextUnits = 128;

void FillRawItem(tagMonitorItem_t* out, int32_t item, const char16_t* title)
{
    // Clearing the whole record leaves the unit text and every field not set below at zero.
    std::memset(out, 0, sizeof(*out));
    out->iItemId = item;
    out->iKind = MONITOR_VALUE_RAW;
    SysWcsCpy(out->szTitle, 64, title);
}

} // namespace

CDiagnoseUnitCtrl::CDiagnoseUnitCtrl() = default;

// A virtual call in a destructor stops at this class, so this runs the Uninit below, which goes on
// to the base's.
CDiagnoseUnitCtrl::~CDiagnoseUnitCtrl() { Uninit(); }

int CDiagnoseUnitCtrl::Init(CToolBox* toolBox)
{
    const int result = TUnitCtrl::Init(toolBox);
    // The pointer is taken only once the base has initialised; after a failed Init the member
    // keeps its former value.
    if (result == 0 && toolBox != nullptr) {
        m_pOwnConfig.store(toolBox->GetConfigCtrl());
    }
    return result;
}

int CDiagnoseUnitCtrl::Uninit()
{
    // Cleared before the base shuts down, so a catalogue call that starts from here on finds null
    // and gives empty texts.
    m_pOwnConfig.store(nullptr);
    return TUnitCtrl::Uninit();
}

int32_t CDiagnoseUnitCtrl::RawModeSubItemIdxToId(uint32_t index)
{
    // Index 0 gives 1024 and 76 gives 1100; 77 jumps to 4096 and 78 to 4097. The index is not
    // checked here, so callers compare it with kRawModeSubItemCount first.
    return index < 77 ? static_cast<int32_t>(index) + 1024 : static_cast<int32_t>(index) + 4019;
}

int CDiagnoseUnitCtrl::GetRawModeMonitorItemCnt(int32_t* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = kRawModeItemCount;
    return 0;
}

int CDiagnoseUnitCtrl::GetRawModeMonitorItemByIdx(uint32_t index, tagMonitorItem_t* out)
{
    // Only the index is checked here; a null out is caught by the by-id call.
    if (index >= static_cast<uint32_t>(kRawModeItemCount)) {
        return -4;
    }
    return GetRawModeMonitorItem(DiagModeIdxToKind(static_cast<int>(index)), out);
}

int CDiagnoseUnitCtrl::GetRawModeMonitorItem(int32_t item, tagMonitorItem_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    char16_t title[kTextUnits];
    std::memset(title, 0, sizeof(title));
    // Loaded once into a local, so the null test and the use see the same pointer even if Uninit
    // clears the member in between.
    CConfigCtrl* config = m_pOwnConfig.load();
    if (config != nullptr && config->GetDiagnoseRel() != nullptr) {
        config->GetDiagnoseRel()->GetModeTitle(item, title);
    }
    FillRawItem(out, item, title);
    return 0;
}

// Items other than 1 get a count of 0 and a result of 0, while the two sub-item getters answer -1
// for them.
int CDiagnoseUnitCtrl::GetRawModeMonitorSubItemCnt(int32_t item, int32_t* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = item == 1 ? kRawModeSubItemCount : 0;
    return 0;
}

int CDiagnoseUnitCtrl::GetRawModeMonitorSubItemByIdx(int32_t item, uint32_t index, tagMonitorItem_t* out)
{
    if (item != 1) {
        return -1;
    }
    if (index >= static_cast<uint32_t>(kRawModeSubItemCount)) {
        return -4;
    }
    return GetRawModeMonitorSubItem(item, RawModeSubItemIdxToId(index), out);
}

int CDiagnoseUnitCtrl::GetRawModeMonitorSubItem(int32_t item, int32_t sub, tagMonitorItem_t* out)
{
    // The item is tested before the pointer, so a wrong item gives -1 even when out is null.
    if (item != 1) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    char16_t title[kTextUnits];
    std::memset(title, 0, sizeof(title));
    CConfigCtrl* config = m_pOwnConfig.load();
    if (config != nullptr && config->GetDiagnoseRel() != nullptr) {
        config->GetDiagnoseRel()->GetModeItemSubTitle(sub, title);
    }
    FillRawItem(out, sub, title);
    return 0;
}

int CDiagnoseUnitCtrl::GetRawTraceMonitorItemCnt(int32_t* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = kRawTraceItemCount;
    return 0;
}

int CDiagnoseUnitCtrl::GetRawTraceMonitorItemByIdx(uint32_t index, tagMonitorItem_t* out)
{
    if (index >= static_cast<uint32_t>(kRawTraceItemCount)) {
        return -4;
    }
    return GetRawTraceMonitorItem(MonitorItemIdxToId(static_cast<int>(index)), out);
}

int CDiagnoseUnitCtrl::GetRawTraceMonitorItem(int32_t item, tagMonitorItem_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    out->iItemId = item;
    // Unlike the mode items, which are marked raw, a trace item carries the value kind the item
    // table gives it.
    out->iKind = GetItemValueKind(item);
    char16_t text[kTextUnits];
    std::memset(text, 0, sizeof(text));
    CConfigCtrl* config = m_pOwnConfig.load();
    if (config != nullptr && config->GetDiagnoseRel() != nullptr) {
        config->GetDiagnoseRel()->GetTraceTitle(item, text);
    }
    SysWcsCpy(out->szTitle, 64, text);
    // The buffer still holds the title; without this second clearing an item with no unit would
    // show its title as the unit.
    std::memset(text, 0, sizeof(text));
    const int unitType = GetItemUnitType(item);
    if (config != nullptr && unitType != 0) {
        config->GetUnitName(unitType, text);
    }
    SysWcsCpy(out->szUnit, 16, text);
    return 0;
}

int CDiagnoseUnitCtrl::GetTraceMonitorItemValueRange(int32_t item, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) {
        return -4;
    }
    GetItemValueRange(item, min, max);
    return 0;
}

int CDiagnoseUnitCtrl::GetTraceMonitorItemsInEnum(int32_t item, tagMonitorItemValue_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    int count = GetItemEnumCount(item);
    // An item without enumeration values is no error: the result is 0 and out is left untouched.
    if (count <= 0) {
        return 0;
    }
    // The caller sized the array from the value range: never write beyond it.
    tagMonitorValue_t min;
    tagMonitorValue_t max;
    std::memset(&min, 0, sizeof(min));
    std::memset(&max, 0, sizeof(max));
    GetItemValueRange(item, &min, &max);
    // Computed in 64 bits because the full int32 range would overflow 32. A range of 0 to 3 gives
    // a span of 4, so an item with 6 enumeration values fills just 4 entries; a maximum below the
    // minimum fills none.
    const int64_t span = static_cast<int64_t>(max.iValue) - static_cast<int64_t>(min.iValue) + 1;
    if (span < count) {
        count = span > 0 ? static_cast<int>(span) : 0;
    }
    CConfigCtrl* config = m_pOwnConfig.load();
    for (int i = 0; i < count; ++i) {
        tagMonitorValue_t value;
        std::memset(&value, 0, sizeof(value));
        value.iKind = MONITOR_VALUE_ENUM;
        // The value comes from the item table and is not assumed to equal its position i.
        value.iValue = GetItemEnumIndex(item, i);
        ItemTextReset(&out[i], &value);
        GetItemValueText(config, item, &value, &out[i]);
    }
    return 0;
}

int CDiagnoseUnitCtrl::EnumValueText(int32_t item, int32_t value, char16_t* text)
{
    CConfigCtrl* config = m_pOwnConfig.load();
    // The getter is picked before the configuration is looked at, so -1 depends on the item alone.
    // Item 1030, for example, lies in 1026 to 1036 and takes GetFinishText, as does 1130 from the
    // second range.
    int (CConfigCtrl::*getter)(int, char16_t*) = nullptr;
    if (item == 1) {
        getter = &CConfigCtrl::GetPosText;
    } else if (item == 1025) {
        getter = &CConfigCtrl::GetMilText;
    } else if ((item >= 1026 && item <= 1036) || (item >= 1124 && item <= 1134)) {
        getter = &CConfigCtrl::GetFinishText;
    } else if (item == 1037 || item == 1038) {
        getter = &CConfigCtrl::GetFuelSysStatusText;
    } else if (item == 1057) {
        getter = &CConfigCtrl::GetCSASText;
    } else if (item == 1074) {
        getter = &CConfigCtrl::GetOBDSUPText;
    } else if (item == 1075) {
        getter = &CConfigCtrl::GetAISText;
    } else {
        return -1;
    }
    // Without a configuration the text stays as the caller prepared it and the result is still 0,
    // so callers clear their buffer first.
    if (config != nullptr) {
        (config->*getter)(value, text);
    }
    return 0;
}

int CDiagnoseUnitCtrl::GetTraceMonitorItemValueText(int32_t item, const tagMonitorValue_t* value,
                                                    tagMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    // Done before the enumeration lookup, so out has already been reset when -1 is returned for an
    // item without texts.
    ItemTextReset(out, value);
    if (value->iKind == MONITOR_VALUE_ENUM) {
        char16_t text[kTextUnits];
        std::memset(text, 0, sizeof(text));
        if (EnumValueText(item, value->iValue, text) != 0) {
            return -1;
        }
        ItemTextSetWide(out, text);
        return 0;
    }
    char narrow[512];
    std::memset(narrow, 0, sizeof(narrow));
    // Decimals matter to real values only; the other kinds are formatted with 0.
    const int decimals = value->iKind == MONITOR_VALUE_REAL ? GetItemDecimals(item) : 0;
    // A value that cannot be formatted leaves out as ItemTextReset set it, and the call still
    // returns 0.
    if (ItemFormatValueText(narrow, sizeof(narrow), *value, decimals) == 0) {
        ItemTextSetNarrow(out, narrow);
    }
    return 0;
}

} // namespace Obd2Core
