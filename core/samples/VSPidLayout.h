#pragma once
// Where each mode-01 PID's value lies in the vehicle-state value table, how
// wide it is in the stored rows and how a change of it is detected.
#include <cstdint>

#include "core/samples/VSSample.h"

namespace Obd2Core {

enum VSPidValueKindEnum : int32_t {
    VS_PID_NONE = 0,    // no row value (support words, head bytes, PIDs above 0x4E)
    VS_PID_RAW4 = 1,    // 4 raw bytes
    VS_PID_RAW2 = 2,    // 2 raw bytes
    VS_PID_U16 = 3,
    VS_PID_I16 = 4,
    VS_PID_U8 = 5,
    VS_PID_F32 = 6,
    VS_PID_F32X2 = 7,   // two f32 side by side
    VS_PID_F64 = 8,
    VS_PID_U32 = 9,
    VS_PID_F32F64 = 10  // an f32, then (at the next 8-byte place) an f64
};

struct tagVSPidPlace_t {
    int32_t nKind;    // VSPidValueKindEnum
    int32_t nOffset;  // of the (first) value in tagVSDAValues_t
    int32_t nOffset2; // of the f64 of VS_PID_F32F64
    int32_t nBytes;   // value bytes in a stored row
};

// The place of pid (0-255); kind VS_PID_NONE for PIDs that rows never hold.
const tagVSPidPlace_t& VSPidPlace(int pid);

// 1 when pid's value differs between a and b beyond the kind's tolerance.
int VSPidValueChanged(int pid, const tagVSDAValues_t& a, const tagVSDAValues_t& b);

// The 256-bit set of row PIDs a sample's support words announce: PIDs 1-0x60
// of the three support words, limited to the PIDs a row can hold.
void VSSampleRowPidSet(const tagVSDAValues_t& values, uint8_t set[32]);

} // namespace Obd2Core
