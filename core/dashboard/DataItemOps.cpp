/*
 * Gives one entry point for questions about a data item of whatever class. Classify turns the id
 * into a class, a type and a sub-index, and each function passes these to the matching class
 * function. An id of no class gets a fixed result or leaves the output untouched. There is no
 * shared state; a further class would need a test in Classify and a case in the switches.
 */
#include "core/dashboard/DataItemOps.h"

#include "core/samples/ApplyItem.h"
#include "core/samples/ESItem.h"
#include "core/samples/PSItem.h"
#include "core/samples/VSItem.h"

namespace Obd2Core {

namespace {

// None means that no class test accepted the id; the switches send it to their default branch.
enum class ItemClass { None, PS, ES, VS, Apply };

// The class of the id and its (type, sub-index), tested in the order
// position, phone sensor, vehicle value, derived value.
ItemClass Classify(int id, int* type, int* sub)
{
    *type = 0;
    *sub = 0;
    // The first test that accepts the id decides, so the order matters if two ranges ever overlap.
    // When none accepts, type and sub stay 0.
    if (IsPSItem(id) != 0) {
        ItemToPSType(id, type, sub);
        return ItemClass::PS;
    }
    if (IsESItem(id) != 0) {
        ItemToESType(id, type, sub);
        return ItemClass::ES;
    }
    if (IsVSItem(id) != 0) {
        ItemToVSType(id, type, sub);
        return ItemClass::VS;
    }
    if (IsApplyItem(id) != 0) {
        ItemToApplyType(id, type, sub);
        return ItemClass::Apply;
    }
    return ItemClass::None;
}

} // namespace

int GetItemValueKind(int id)
{
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: return PSItemGetValueKind(t, s);
    case ItemClass::ES: return ESItemGetValueKind(t, s);
    case ItemClass::VS: return VSItemGetValueKind(t, s);
    case ItemClass::Apply: return ApplyItemGetValueKind(t, s);
    // A meter record built for such an id keeps -1 as its value type.
    default: return -1;
    }
}

int GetItemUnitType(int id)
{
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: return PSItemGetUnitType(t, s);
    case ItemClass::ES: return ESItemGetUnitType(t, s);
    case ItemClass::VS: return VSItemGetUnitType(t, s);
    case ItemClass::Apply: return ApplyItemGetUnitType(t, s);
    default: return 0;
    }
}

// Both outputs are required; if either is null, neither is filled. An id of no class leaves both
// as they were, so preset them.
void GetItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr) {
        return;
    }
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: PSItemGetValueRange(t, s, min, max); break;
    case ItemClass::ES: ESItemGetValueRange(t, s, min, max); break;
    case ItemClass::VS: VSItemGetValueRange(t, s, min, max); break;
    case ItemClass::Apply: ApplyItemGetValueRange(t, s, min, max); break;
    default: break;
    }
}

int GetItemEnumCount(int id)
{
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: return PSItemGetEnumCount(t, s);
    case ItemClass::ES: return ESItemGetEnumCount(t, s);
    case ItemClass::VS: return VSItemGetEnumCount(t, s);
    case ItemClass::Apply: return ApplyItemGetEnumCount(t, s);
    default: return 0;
    }
}

// An id of no class also yields 0, so the result alone does not show whether the value was found.
// GetItemEnumCount gives 0 for such an id.
int GetItemEnumIndex(int id, int value)
{
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: return PSItemGetEnumIndex(t, s, value);
    case ItemClass::ES: return ESItemGetEnumIndex(t, s, value);
    case ItemClass::VS: return VSItemGetEnumIndex(t, s, value);
    case ItemClass::Apply: return ApplyItemGetEnumIndex(t, s, value);
    default: return 0;
    }
}

int GetItemDecimals(int id)
{
    int t, s;
    switch (Classify(id, &t, &s)) {
    // Position and phone sensor items are fixed at 0 decimals without asking their class; only
    // vehicle and derived values look theirs up.
    case ItemClass::PS: return 0;
    case ItemClass::ES: return 0;
    case ItemClass::VS: return VSItemGetDecimals(t, s);
    case ItemClass::Apply: return ApplyItemGetDecimals(t, s);
    default: return 0;
    }
}

// The sample type selects the overload, and the id must belong to the same class. A vehicle value
// id with a position sample writes nothing, so preset out to recognize that case. The other three
// overloads keep the same rule.
void GetItemValue(int id, const tagPSSample_t* sample, tagMonitorValue_t* out)
{
    int t, s;
    // The null tests come first, so t and s are used only after Classify has set them.
    if (sample != nullptr && out != nullptr && Classify(id, &t, &s) == ItemClass::PS) {
        PSItemGetValue(t, s, sample, out);
    }
}

void GetItemValue(int id, const tagESSample_t* sample, tagMonitorValue_t* out)
{
    int t, s;
    if (sample != nullptr && out != nullptr && Classify(id, &t, &s) == ItemClass::ES) {
        ESItemGetValue(t, s, sample, out);
    }
}

void GetItemValue(int id, const tagVSSample_t* sample, tagMonitorValue_t* out)
{
    int t, s;
    if (sample != nullptr && out != nullptr && Classify(id, &t, &s) == ItemClass::VS) {
        VSItemGetValue(t, s, sample, out);
    }
}

void GetItemValue(int id, const tagApplySample_t* sample, tagMonitorValue_t* out)
{
    int t, s;
    if (sample != nullptr && out != nullptr && Classify(id, &t, &s) == ItemClass::Apply) {
        ApplyItemGetValue(t, s, sample, out);
    }
}

void GetItemValueText(CConfigCtrl* config, int id, const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    if (value == nullptr || out == nullptr) {
        return;
    }
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: PSItemGetValueText(config, t, s, value, out); break;
    case ItemClass::ES: ESItemGetValueText(config, t, s, value, out); break;
    case ItemClass::VS: VSItemGetValueText(config, t, s, value, out); break;
    case ItemClass::Apply: ApplyItemGetValueText(config, t, s, value, out); break;
    // No text is produced for an id of no class; out keeps its former content.
    default: break;
    }
}

int GetItemSampleValueKind(int id)
{
    int t, s;
    switch (Classify(id, &t, &s)) {
    case ItemClass::PS: return PSItemGetSampleValueKind(t, s);
    case ItemClass::ES: return ESItemGetSampleValueKind(t, s);
    case ItemClass::VS: return VSItemGetSampleValueKind(t, s);
    case ItemClass::Apply: return ApplyItemGetSampleValueKind(t, s);
    // Falls back to 0 here, whereas GetItemValueKind falls back to -1, so the two results need
    // different tests.
    default: return 0;
    }
}

// SetValue skips the regular fold for these items, though EndTour still folds their last value.
int IsItemWithoutStatistics(int id)
{
    switch (id) {
    case 1024: case 1025: case 1074: case 1076: case 1077: case 1100: case 1101: case 1146: case 1147:
    case 4110: case 4112:
        return 1;
    default:
        break;
    }
    // Both ranges include their ends: 4099 and 4102 give 1, while 4100, 4101 and 4109 give 0. Ids
    // 4110 and 4112 are caught by the switch above.
    return ((id >= 4096 && id <= 4099) || (id >= 4102 && id <= 4108)) ? 1 : 0;
}

// Goes straight to the vehicle value functions without Classify, so the caller must already know
// the id is of that class; GetItemDecimals makes the check itself.
int GetVSItemDecimals(int id)
{
    int pid = 0;
    int sub = 0;
    ItemToVSType(id, &pid, &sub);
    return VSItemGetDecimals(pid, sub);
}

} // namespace Obd2Core
