/*
 * Describes the data items that drive records can show: their number, titles, units, kinds, ranges
 * and enum texts. FindFamily resolves an item id to one of four descriptor families with a type
 * and a sub number, and the switch helpers pass the question on to that family's functions. Texts
 * come from the configuration reached through the tool box, so Init must run before items are
 * described; after Uninit those calls return -1. A null output pointer gives -4.
 */
#include "core/samples/CDriveRecordCtrl.h"

#include <cstring>
#include <new>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/samples/ApplyItem.h"
#include "core/samples/DriveRecordItems.h"
#include "core/samples/ESItem.h"
#include "core/samples/PSItem.h"
#include "core/samples/VSItem.h"

namespace Obd2Core {

namespace {

// The descriptor family of one item of the set.
enum Family { FAMILY_NONE, FAMILY_PS, FAMILY_ES, FAMILY_VS, FAMILY_APPLY };

// Asks the families in a fixed order and takes the first whose lookup returns 0; that lookup also
// fills type and sub. The two numbers mean something only together with the returned family, so
// the three are passed on as a set.
Family FindFamily(int itemId, int* type, int* sub)
{
    if (DriveRecordGetPSItemSource(itemId, type, sub) == 0)
        return FAMILY_PS;
    if (DriveRecordGetESItemSource(itemId, type, sub) == 0)
        return FAMILY_ES;
    if (DriveRecordGetVSItemSource(itemId, type, sub) == 0)
        return FAMILY_VS;
    if (DriveRecordGetApplyItemSource(itemId, type, sub) == 0)
        return FAMILY_APPLY;
    return FAMILY_NONE;
}

// A new family needs a case here and in each of the switch helpers below, otherwise its items fall
// into the defaults. The callers in this file turn FAMILY_NONE away first, so -1 does not reach
// them from the default.
int ValueKind(Family family, int type, int sub)
{
    switch (family) {
    case FAMILY_PS: return PSItemGetValueKind(type, sub);
    case FAMILY_ES: return ESItemGetValueKind(type, sub);
    case FAMILY_VS: return VSItemGetValueKind(type, sub);
    case FAMILY_APPLY: return ApplyItemGetValueKind(type, sub);
    default: return -1;
    }
}

int UnitType(Family family, int type, int sub)
{
    switch (family) {
    case FAMILY_PS: return PSItemGetUnitType(type, sub);
    case FAMILY_ES: return ESItemGetUnitType(type, sub);
    case FAMILY_VS: return VSItemGetUnitType(type, sub);
    case FAMILY_APPLY: return ApplyItemGetUnitType(type, sub);
    default: return 0;
    }
}

// The default case leaves min and max as the caller passed them.
void ValueRange(Family family, int type, int sub, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    switch (family) {
    case FAMILY_PS: PSItemGetValueRange(type, sub, min, max); break;
    case FAMILY_ES: ESItemGetValueRange(type, sub, min, max); break;
    case FAMILY_VS: VSItemGetValueRange(type, sub, min, max); break;
    case FAMILY_APPLY: ApplyItemGetValueRange(type, sub, min, max); break;
    default: break;
    }
}

int EnumCount(Family family, int type, int sub)
{
    switch (family) {
    case FAMILY_PS: return PSItemGetEnumCount(type, sub);
    case FAMILY_ES: return ESItemGetEnumCount(type, sub);
    case FAMILY_VS: return VSItemGetEnumCount(type, sub);
    case FAMILY_APPLY: return ApplyItemGetEnumCount(type, sub);
    default: return 0;
    }
}

// Turns a position in the list, counted from 0, into the enum value at that position; the two
// numbers need not be equal.
int EnumIndex(Family family, int type, int sub, int n)
{
    switch (family) {
    case FAMILY_PS: return PSItemGetEnumIndex(type, sub, n);
    case FAMILY_ES: return ESItemGetEnumIndex(type, sub, n);
    case FAMILY_VS: return VSItemGetEnumIndex(type, sub, n);
    case FAMILY_APPLY: return ApplyItemGetEnumIndex(type, sub, n);
    default: return 0;
    }
}

void ValueText(CConfigCtrl* config, Family family, int type, int sub, const tagMonitorValue_t* value,
               tagMonitorItemValue_t* out)
{
    switch (family) {
    case FAMILY_PS: PSItemGetValueText(config, type, sub, value, out); break;
    case FAMILY_ES: ESItemGetValueText(config, type, sub, value, out); break;
    case FAMILY_VS: VSItemGetValueText(config, type, sub, value, out); break;
    case FAMILY_APPLY: ApplyItemGetValueText(config, type, sub, value, out); break;
    default: break;
    }
}

// Copies a zero-terminated text into a field of `units` units, cut to fit.
void CopyText(char16_t* field, size_t units, const char16_t* text)
{
    // The whole field is zeroed and the loop stops one unit early, so the text stays terminated
    // even when cut: a field of 4 units takes at most 3 characters. Writing i + 1 < units also
    // avoids the unsigned wrap that units - 1 would have for 0.
    std::memset(field, 0, units * sizeof(char16_t));
    for (size_t i = 0; i + 1 < units && text[i] != 0; ++i)
        field[i] = text[i];
}

} // namespace

CDriveRecordCtrl::CDriveRecordCtrl() : m_pToolBox(nullptr) {}

CDriveRecordCtrl::~CDriveRecordCtrl() {}

CConfigCtrl* CDriveRecordCtrl::Config() const
{
    return m_pToolBox != nullptr ? m_pToolBox->GetConfigCtrl() : nullptr;
}

// Needs no tool box, so it also answers before Init.
int CDriveRecordCtrl::GetMonitorItemCnt(int* count)
{
    if (count == nullptr)
        return -4;
    *count = DRIVE_RECORD_MONITOR_ITEM_COUNT;
    return 0;
}

int CDriveRecordCtrl::GetMonitorItemByIdx(int index, tagMonitorItem_t* item)
{
    // The index is not checked here; whatever id it maps to is accepted or refused by
    // GetMonitorItemById.
    return GetMonitorItemById(DriveRecordMonitorIdxToId(index), item);
}

int CDriveRecordCtrl::GetMonitorItemById(int itemId, tagMonitorItem_t* item)
{
    if (item == nullptr)
        return -4;
    // Every text comes through the tool box, which exists only between Init
    // and Uninit.
    CConfigCtrl* config = Config();
    if (config == nullptr)
        return -1;

    // The title is written before the id is checked: callers show it even for
    // an id outside the set.
    char16_t text[128] = {};
    // Without a title table the text stays empty, so the caller gets an empty title and not old
    // content.
    if (config->GetDriveRecordRel() != nullptr)
        config->GetDriveRecordRel()->GetTitle(itemId, text);
    CopyText(item->szTitle, sizeof(item->szTitle) / sizeof(item->szTitle[0]), text);

    int type = 0;
    int sub = 0;
    const Family family = FindFamily(itemId, &type, &sub);
    // On this return the title is the one field written; id, kind and unit still hold what the
    // caller had in them.
    if (family == FAMILY_NONE)
        return -1;

    item->iItemId = itemId;
    item->iKind = ValueKind(family, type, sub);
    char16_t unit[128] = {};
    config->GetUnitName(UnitType(family, type, sub), unit);
    CopyText(item->szUnit, sizeof(item->szUnit) / sizeof(item->szUnit[0]), unit);
    return 0;
}

int CDriveRecordCtrl::GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr)
        return -4;
    // The range itself uses no text, but the call is still refused outside Init and Uninit, like
    // the other item queries.
    if (Config() == nullptr)
        return -1;
    int type = 0;
    int sub = 0;
    const Family family = FindFamily(itemId, &type, &sub);
    if (family == FAMILY_NONE)
        return -1;
    ValueRange(family, type, sub, min, max);
    return 0;
}

// On success the caller receives an array made with new[]; this object keeps no pointer to it, so
// releasing it falls to the receiver. On failure count and texts are left untouched.
int CDriveRecordCtrl::GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts)
{
    if (count == nullptr || texts == nullptr)
        return -4;
    CConfigCtrl* config = Config();
    if (config == nullptr)
        return -1;
    int type = 0;
    int sub = 0;
    const Family family = FindFamily(itemId, &type, &sub);
    if (family == FAMILY_NONE)
        return -1;

    const int n = EnumCount(family, type, sub);
    // An item without enum values still gets a non-null array of length 0, so success with no
    // texts differs from an allocation failure, which returns -1. The trailing parentheses zero
    // the records before they are filled.
    tagMonitorItemValue_t* records = new (std::nothrow) tagMonitorItemValue_t[n > 0 ? n : 0]();
    if (records == nullptr)
        return -1;
    for (int i = 0; i < n; ++i) {
        tagMonitorValue_t value{};
        value.iKind = MONITOR_VALUE_ENUM;
        value.iValue = EnumIndex(family, type, sub, i);
        ValueText(config, family, type, sub, &value, &records[i]);
        // The record keeps the value it names.
        records[i].stValue = value;
    }
    *count = n;
    *texts = records;
    return 0;
}

int CDriveRecordCtrl::Init(CToolBox* toolBox)
{
    // The tool box is borrowed: neither Uninit nor the destructor frees it, so it must stay alive
    // until Uninit.
    m_pToolBox = toolBox;
    return 0;
}

int CDriveRecordCtrl::Uninit()
{
    m_pToolBox = nullptr;
    return 0;
}

// There is nothing to write out, as the tool box pointer is the whole state; this and the three
// calls below just report success.
int CDriveRecordCtrl::ForceSaveStaticInfo()
{
    return 0;
}

int CDriveRecordCtrl::Pause()
{
    return 0;
}

int CDriveRecordCtrl::Resume()
{
    return 0;
}

int CDriveRecordCtrl::ForceSaveToFileSys()
{
    return 0;
}

} // namespace Obd2Core
