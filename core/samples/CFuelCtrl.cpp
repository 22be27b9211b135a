/*
 * Describes the fuel data items by mapping each item id to an apply type and asking the ApplyItem
 * functions about it. The member calls take the configuration from the tool box set by Init and
 * return -1 without it. The static calls do the actual work and can be used with no CFuelCtrl
 * object.
 */
#include "core/samples/CFuelCtrl.h"

#include <cstring>
#include <new>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CFuelRel.h"
#include "core/foundation/CToolBox.h"
#include "core/samples/ApplyItem.h"

namespace Obd2Core {

namespace {

void CopyText(char16_t* field, size_t units, const char16_t* text)
{
    // Zeroing the whole field and stopping one unit early keeps even a cut text terminated.
    std::memset(field, 0, units * sizeof(char16_t));
    for (size_t i = 0; i + 1 < units && text[i] != 0; ++i) {
        field[i] = text[i];
    }
}

} // namespace

int FuelItemToApplyType(int itemId)
{
    // Ids 1 to 9 become types 5 to 13; 0, 10 and other ids give -1, which callers treat as an
    // unknown item.
    return itemId >= 1 && itemId <= CFuelCtrl::kItemCount ? itemId + 4 : -1;
}

CConfigCtrl* CFuelCtrl::Config() const
{
    return m_pToolBox != nullptr ? m_pToolBox->GetConfigCtrl() : nullptr;
}

int CFuelCtrl::GetMonitorItemCnt(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = kItemCount;
    return 0;
}

int CFuelCtrl::GetMonitorItemByIdx(int index, tagMonitorItem_t* item)
{
    // Indexes count from 0 and ids from 1, so index 0 is item 1 and index 9 is refused as id 10.
    return GetMonitorItemById(index + 1, item);
}

int CFuelCtrl::GetMonitorItemById(int itemId, tagMonitorItem_t* item)
{
    if (item == nullptr) {
        return -4;
    }
    CConfigCtrl* config = Config();
    if (config == nullptr) {
        return -1;
    }
    return DescribeItem(config, itemId, item);
}

int CFuelCtrl::DescribeItem(CConfigCtrl* config, int itemId, tagMonitorItem_t* item)
{
    if (item == nullptr) {
        return -4;
    }
    // Checked again because this static call can be entered without GetMonitorItemById.
    if (config == nullptr) {
        return -1;
    }
    // The title comes first: callers show it even for an id outside the set.
    char16_t text[128] = {};
    if (config->GetFuelRel() != nullptr) {
        config->GetFuelRel()->GetTitle(itemId, text);
    }
    CopyText(item->szTitle, sizeof(item->szTitle) / sizeof(item->szTitle[0]), text);
    const int type = FuelItemToApplyType(itemId);
    // For an unknown id the title is already written, while id, kind and unit stay untouched.
    if (type < 0) {
        return -1;
    }
    item->iItemId = itemId;
    item->iKind = ApplyItemGetValueKind(type, 0);
    char16_t unit[128] = {};
    config->GetUnitName(ApplyItemGetUnitType(type, 0), unit);
    CopyText(item->szUnit, sizeof(item->szUnit) / sizeof(item->szUnit[0]), unit);
    return 0;
}

int CFuelCtrl::GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    // The tool box is checked before the pointers, so a null min before Init gives -1 and not -4.
    if (Config() == nullptr) {
        return -1;
    }
    return ItemValueRange(itemId, min, max);
}

int CFuelCtrl::ItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) {
        return -4;
    }
    const int type = FuelItemToApplyType(itemId);
    if (type < 0) {
        return -1;
    }
    ApplyItemGetValueRange(type, 0, min, max);
    return 0;
}

int CFuelCtrl::GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts)
{
    if (Config() == nullptr) {
        return -1;
    }
    return ItemEnumTexts(itemId, count, texts);
}

int CFuelCtrl::ItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts)
{
    if (count == nullptr || texts == nullptr) {
        return -4;
    }
    if (FuelItemToApplyType(itemId) < 0) {
        return -1;
    }
    // No fuel item has enum texts, so a known id yields a non-null array of length 0. It comes
    // from new[] and passes to the caller.
    tagMonitorItemValue_t* records = new (std::nothrow) tagMonitorItemValue_t[0];
    if (records == nullptr) {
        return -1;
    }
    *count = 0;
    *texts = records;
    return 0;
}

int CFuelCtrl::Init(CToolBox* toolBox)
{
    m_pToolBox = toolBox;
    return 0;
}

int CFuelCtrl::Uninit()
{
    // The tool box is not freed here, as it is only borrowed.
    m_pToolBox = nullptr;
    return 0;
}

} // namespace Obd2Core
