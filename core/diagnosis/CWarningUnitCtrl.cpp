/*
 * Serves the catalogue of items that a rule can test: their titles, units, value ranges and
 * enumeration texts. An index from 0 to kMonitorItemCount - 1 is mapped to an item id, and the
 * remaining queries take the id directly. Titles and units come from the configuration that Init
 * stores and Uninit clears, so outside that span they stay empty.
 */
#include "core/diagnosis/CWarningUnitCtrl.h"

#include <cstring>

#include "core/diagnosis/WarningItemOps.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CWarningRel.h"
#include "core/foundation/DataItemTable.h"

namespace Obd2Core {

namespace {
// The largest number of enumeration values of any item.
constexpr int kMaxEnumValues = 17;
} // namespace

CWarningUnitCtrl::CWarningUnitCtrl() = default;

CWarningUnitCtrl::~CWarningUnitCtrl() { Uninit(); }

int CWarningUnitCtrl::Init(CToolBox* toolBox)
{
    const int result = TUnitCtrl::Init(toolBox);
    // The configuration is kept only once the base has initialised; after a failed Init the
    // pointer is left as it was.
    if (result == 0 && toolBox != nullptr) {
        m_pItemConfig = toolBox->GetConfigCtrl();
    }
    return result;
}

int CWarningUnitCtrl::Uninit()
{
    m_pItemConfig = nullptr;
    return TUnitCtrl::Uninit();
}

int CWarningUnitCtrl::GetMonitorItemCnt(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = kMonitorItemCount;
    return 0;
}

int CWarningUnitCtrl::GetMonitorItemByIdx(int idx, tagMonitorItem_t* item)
{
    if (idx < 0 || idx >= kMonitorItemCount || item == nullptr) {
        return -4;
    }
    return GetMonitorItemById(MonitorItemIdxToId(idx), item);
}

int CWarningUnitCtrl::GetMonitorItemById(int id, tagMonitorItem_t* item)
{
    if (item == nullptr) {
        return -4;
    }
    std::memset(item, 0, sizeof(*item));
    item->iItemId = id;
    item->iKind = WarningItemGetValueKind(id);
    // Loaded once, so the null tests and the calls below see the same pointer even if Uninit
    // clears the member meanwhile.
    CConfigCtrl* config = m_pItemConfig.load();
    char16_t text[128];
    std::memset(text, 0, sizeof(text));
    if (config != nullptr && config->GetWarningRel() != nullptr) {
        config->GetWarningRel()->GetTitle(id, text);
    }
    SysWcsCpy(item->szTitle, 64, text);
    // Cleared again because the buffer is shared: without a unit name, the title would otherwise
    // be copied into szUnit.
    std::memset(text, 0, sizeof(text));
    if (config != nullptr) {
        config->GetUnitName(WarningItemGetUnitType(id), text);
    }
    SysWcsCpy(item->szUnit, 16, text);
    return 0;
}

int CWarningUnitCtrl::GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) {
        return -4;
    }
    WarningItemGetValueRange(id, min, max);
    return 0;
}

int CWarningUnitCtrl::GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values)
{
    if (values == nullptr) {
        return -4;
    }
    int count = WarningItemGetEnumCount(id);
    // The array comes without a length and the number written is not returned, so values needs
    // room for the item's enumeration count, at most 17 entries.
    if (count > kMaxEnumValues) {
        count = kMaxEnumValues;
    }
    CConfigCtrl* config = m_pItemConfig.load();
    for (int i = 0; i < count; ++i) {
        tagMonitorValue_t value;
        std::memset(&value, 0, sizeof(value));
        value.iKind = MONITOR_VALUE_ENUM;
        value.iValue = WarningItemGetEnumIndex(id, i);
        std::memset(&values[i], 0, sizeof(values[i]));
        WarningItemGetValueText(config, id, &value, &values[i]);
    }
    return 0;
}

int CWarningUnitCtrl::GetMonitorItemValueText(int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    WarningItemGetValueText(m_pItemConfig.load(), id, value, out);
    return 0;
}

} // namespace Obd2Core
