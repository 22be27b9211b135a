#pragma once
// One leaf of a trace unit's condition tree, as it lies in the 32-byte leaf
// slots of tagDiagnoseTraceCond_t. Leaves are compared byte for byte, so a leaf
// is zero-filled before it is filled and its unused value bytes stay zero.

#include <cstdint>

#include "core/foundation/DiagnoseTraceCond.h"

namespace Obd2Core {

// Leaf relations: comparisons of the item's value with the leaf's value, and
// areas and distances of a position item.
enum DiagnoseTraceLeafRelationEnum : int32_t {
    DTU_LEAF_GREATER = 1,
    DTU_LEAF_LESS = 2,
    DTU_LEAF_GREATER_EQUAL = 3,
    DTU_LEAF_LESS_EQUAL = 4,
    DTU_LEAF_EQUAL = 5,
    DTU_LEAF_IN_RECT = 17,      // value: left, top, right, bottom (1e-5 degrees)
    DTU_LEAF_OUT_RECT = 18,
    DTU_LEAF_IN_CIRCLE = 19,    // value: centre x, centre y, radius in metres
    DTU_LEAF_OUT_CIRCLE = 20,
};

// Node relations.
enum DiagnoseTraceNodeRelationEnum : int32_t {
    DTU_NODE_ALL = 1,
    DTU_NODE_ANY = 2,
};

struct tagDiagnoseTraceLeafCond_t {
    int32_t iItemId;
    int32_t iRelation;
    union {
        int32_t iValue;      // value kinds 0 to 2
        double dValue;       // value kind 3
        int32_t aiArea[4];   // value kind 4: rectangle, or circle in the first three
        uint8_t abBytes[16];
    };
    int32_t iAttr;           // bit 0: the user may set the value
    int32_t iReserved;
};
static_assert(sizeof(tagDiagnoseTraceLeafCond_t) == kDiagnoseTraceCondLeafSize);

} // namespace Obd2Core
