/*
 * Answers questions about monitor items and creates meters, on top of the unit handling inherited
 * from TUnitCtrl. Item data comes from the item helper functions, while titles, unit names and
 * value texts also need the configuration that Init takes from the tool box. Methods that depend
 * on it return -1 before Init or after Uninit, and -4 for a bad argument. The item count and the
 * value range need no configuration and work without Init.
 */
#include "core/dashboard/CVIUnitCtrl.h"

#include <cstring>

#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/VIMeterRules.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CVIRel.h"

namespace Obd2Core {

namespace {

// The largest number of enumeration texts of any item.
constexpr int kMaxEnumTexts = 17;

} // namespace

CVIUnitCtrl::CVIUnitCtrl() = default;

// Inside a destructor the call resolves to this class's Uninit, which clears the local state and
// then runs the template's.
CVIUnitCtrl::~CVIUnitCtrl() { Uninit(); }

int CVIUnitCtrl::Init(CToolBox* toolBox)
{
    const int result = TUnitCtrl::Init(toolBox);
    // Local state is set only after the template's Init has succeeded. A null tool box leaves this
    // class uninitialised whatever the template returned.
    if (result == 0 && toolBox != nullptr) {
        m_pOwnConfig = toolBox->GetConfigCtrl();
        m_iOwnInited = 1;
    }
    return result;
}

int CVIUnitCtrl::Uninit()
{
    // Closes the local methods before the template shuts down, so the configuration pointer is no
    // longer used from here.
    m_iOwnInited = 0;
    m_pOwnConfig = nullptr;
    return TUnitCtrl::Uninit();
}

int CVIUnitCtrl::GetMonitorItemCnt(int* count)
{
    if (count == nullptr) {
        return -4;
    }
    *count = kMonitorItemCount;
    return 0;
}

int CVIUnitCtrl::GetMonitorItemByIdx(int idx, tagMonitorItem_t* item)
{
    if (m_iOwnInited == 0) {
        return -1;
    }
    if (idx < 0 || idx >= kMonitorItemCount || item == nullptr) {
        return -4;
    }
    // The index is only a position in the catalogue; it is mapped to an item id so that both
    // lookups fill the record in one place.
    return GetMonitorItemById(MonitorItemIdxToId(idx), item);
}

int CVIUnitCtrl::GetMonitorItemById(int id, tagMonitorItem_t* item)
{
    if (m_iOwnInited == 0) {
        return -1;
    }
    if (item == nullptr) {
        return -4;
    }
    std::memset(item, 0, sizeof(*item));
    item->iItemId = id;
    item->iKind = GetItemValueKind(id);
    char16_t text[128];
    // Cleared first so that without a configuration or title source the copy below yields an empty
    // title. The same buffer is cleared again for the unit name, or the title could show up there.
    std::memset(text, 0, sizeof(text));
    if (m_pOwnConfig != nullptr && m_pOwnConfig->GetVIRel() != nullptr) {
        m_pOwnConfig->GetVIRel()->GetTitle(id, text);
    }
    SysWcsCpy(item->szTitle, 64, text);
    std::memset(text, 0, sizeof(text));
    if (m_pOwnConfig != nullptr) {
        m_pOwnConfig->GetUnitName(GetItemUnitType(id), text);
    }
    SysWcsCpy(item->szUnit, 16, text);
    return 0;
}

int CVIUnitCtrl::GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    GetItemValueRange(id, min, max);
    return 0;
}

int CVIUnitCtrl::GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values)
{
    if (m_iOwnInited == 0) {
        return -1;
    }
    if (values == nullptr) {
        return -4;
    }
    int count = GetItemEnumCount(id);
    // Limits the writes to 17 entries. The count is not returned, so the caller's array must have
    // room for the item's texts, up to 17.
    if (count > kMaxEnumTexts) {
        count = kMaxEnumTexts;
    }
    for (int i = 0; i < count; ++i) {
        tagMonitorValue_t value;
        std::memset(&value, 0, sizeof(value));
        value.iKind = MONITOR_VALUE_ENUM;
        // Position i is turned into the item's own enumeration value before its text is looked up,
        // as the two may differ.
        value.iValue = GetItemEnumIndex(id, i);
        std::memset(&values[i], 0, sizeof(values[i]));
        GetItemValueText(m_pOwnConfig, id, &value, &values[i]);
    }
    return 0;
}

int CVIUnitCtrl::GetMonitorItemValueText(int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    if (m_iOwnInited == 0) {
        return -1;
    }
    if (value == nullptr || out == nullptr) {
        return -4;
    }
    GetItemValueText(m_pOwnConfig, id, value, out);
    return 0;
}

int CVIUnitCtrl::MonitorValueToItemValue(int id, const tagMonitorValue_t* value, const tagVIMeterBaseInfo_t* base,
                                         tagMonitorItemValue_t* out)
{
    if (m_iOwnInited == 0) {
        return -1;
    }
    if (value == nullptr || base == nullptr || out == nullptr) {
        return -4;
    }
    MeterValueToItemValue(m_pOwnConfig, id, base, value, out);
    return 0;
}

// The new meter is handed to the caller and is not on any board until InsertMeter is called. The
// id is passed on unchecked.
int CVIUnitCtrl::CreateMeter(int id, IVIMeter** meter, float aspect)
{
    if (m_iOwnInited == 0) {
        return -1;
    }
    if (meter == nullptr) {
        return -4;
    }
    *meter = new CVIMeter(m_pOwnConfig, id, aspect);
    return 0;
}

} // namespace Obd2Core
