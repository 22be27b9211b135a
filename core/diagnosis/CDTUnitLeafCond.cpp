/*
 * Turns one leaf condition into bytes and back. The item id and relation come first, and with
 * GetItemValueKind they decide the record's length and the layout of its value, so Write and Read
 * have to branch alike. Write trusts the caller for room at p, while Read checks the bytes left.
 */
#include "core/diagnosis/CDTUnitLeafCond.h"

#include <cstring>

#include "core/dashboard/DataItemOps.h"
#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// The range test relies on the four area relations being consecutive, 17 to 20.
bool IsAreaRelation(int32_t relation) { return relation >= DTU_LEAF_IN_RECT && relation <= DTU_LEAF_OUT_CIRCLE; }

bool IsCircleRelation(int32_t relation) { return relation == DTU_LEAF_IN_CIRCLE || relation == DTU_LEAF_OUT_CIRCLE; }

} // namespace

// The answer needs just the first two fields, so Read can pick the form before it knows the
// record's length.
bool CDTUnitLeafCond::IsShort(int32_t item, int32_t relation)
{
    return GetItemValueKind(item) == MONITOR_VALUE_POINT && !IsAreaRelation(relation);
}

int CDTUnitLeafCond::Write(int32_t flag, const tagDiagnoseTraceLeafCond_t& leaf, uint8_t* p)
{
    SysBufWriteI32(flag, leaf.iItemId, p);
    SysBufWriteI32(flag, leaf.iRelation, p + 4);
    if (IsShort(leaf.iItemId, leaf.iRelation)) {
        SysBufWriteI32(flag, leaf.iAttr, p + 8);
        return kShortSize;
    }
    uint8_t* v = p + 8;
    // Clearing all 16 bytes first gives those that no case fills a fixed content instead of what
    // the buffer held.
    std::memset(v, 0, 16);
    switch (GetItemValueKind(leaf.iItemId)) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        SysBufWriteI32(flag, leaf.iValue, v);
        break;
    case MONITOR_VALUE_REAL:
        SysBufWriteDouble(flag, leaf.dValue, v);
        break;
    case MONITOR_VALUE_POINT: {
        // A circle's fourth word is not stored; Read leaves it 0 from its opening memset.
        const int words = IsCircleRelation(leaf.iRelation) ? 3 : 4;
        for (int i = 0; i < words; ++i) {
            SysBufWriteI32(flag, leaf.aiArea[i], v + 4 * i);
        }
        break;
    }
    default:
        break;
    }
    SysBufWriteI32(flag, leaf.iAttr, p + 24);
    return kSize;
}

int CDTUnitLeafCond::Read(int32_t flag, const uint8_t* buf, uint64_t len, uint64_t& at,
                          tagDiagnoseTraceLeafCond_t& leaf)
{
    std::memset(&leaf, 0, sizeof(leaf));
    // The form is still unknown, so the shorter size is tested first. With 16 bytes left a short
    // leaf is read, while a long one fails at the second test with at unmoved and the id and
    // relation already filled in.
    if (at > len || len - at < kShortSize) {
        return -1;
    }
    const uint8_t* p = buf + at;
    leaf.iItemId = SysBufReadI32(p, flag);
    leaf.iRelation = SysBufReadI32(p + 4, flag);
    if (IsShort(leaf.iItemId, leaf.iRelation)) {
        leaf.iAttr = SysBufReadI32(p + 8, flag);
        at += kShortSize;
        return 0;
    }
    if (len - at < kSize) {
        return -1;
    }
    const uint8_t* v = p + 8;
    switch (GetItemValueKind(leaf.iItemId)) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME:
        leaf.iValue = SysBufReadI32(v, flag);
        break;
    case MONITOR_VALUE_REAL:
        leaf.dValue = SysBufReadDouble(v, flag);
        break;
    case MONITOR_VALUE_POINT: {
        const int words = IsCircleRelation(leaf.iRelation) ? 3 : 4;
        for (int i = 0; i < words; ++i) {
            leaf.aiArea[i] = SysBufReadI32(v + 4 * i, flag);
        }
        break;
    }
    default:
        break;
    }
    // The attribute follows the 8-byte head and 16-byte value, whereas the short form has it at 8.
    leaf.iAttr = SysBufReadI32(p + 24, flag);
    at += kSize;
    return 0;
}

} // namespace Obd2Core
