#pragma once
// The stored form of one trace-tree leaf. A leaf takes 28 bytes:
//    0 i32 item id    4 i32 relation    8 16-byte value    24 i32 attribute
// The value follows the value kind of the leaf's item: kinds 0-2 an i32 and
// 12 zero bytes; kind 3 an f64 and 8 zero bytes; kind 4 with relations 17/18
// four i32 (left, top, right, bottom), with 19/20 three i32 (centre x, centre
// y, radius) and 4 zero bytes; an id outside the item classes 16 zero bytes.
// A kind-4 leaf with any other relation carries no value and takes 12 bytes:
// item id, relation, attribute. Every leaf counts 28 bytes in the sizes.

#include <cstdint>

#include "core/diagnosis/DiagnoseTraceLeafCond.h"

namespace Obd2Core {

class CDTUnitLeafCond {
public:
    static constexpr int kSize = 28;
    static constexpr int kShortSize = 12;

    // True when the leaf is written in the 12-byte form.
    static bool IsShort(int32_t item, int32_t relation);
    // Writes the leaf at p; the bytes written (28 or 12).
    static int Write(int32_t flag, const tagDiagnoseTraceLeafCond_t& leaf, uint8_t* p);
    // Reads one leaf at buf[at] (buffer of len bytes) into a zeroed leaf and
    // moves at behind it; -1 when it reaches past len.
    static int Read(int32_t flag, const uint8_t* buf, uint64_t len, uint64_t& at, tagDiagnoseTraceLeafCond_t& leaf);
};

} // namespace Obd2Core
