#pragma once
// Whether the value table holds what the car sent for a PID, or marks it as
// not sent: the PID was read, but the car answered NO DATA or an answer too
// short for the PID's bytes. The table's layout stays as it is, so the mark
// lives where no value can:
// - a float or double PID: every one of its numbers is a quiet NaN;
// - PIDs 0x01 and 0x41: bit 7 of byte B, which the standard reserves and
//   the reader never sets (the other bytes are zero);
// - PIDs 0x03 and 0x12: the status code 0xFE (0xFF stays "no meaning");
// - every other integer PID: its field is zero, as a failed read always
//   left it (so a tool that adds up speeds or engine speeds meets nothing
//   new), and the PID's bit among the bits of PIDs 0x4F-0x60 of the third
//   support word says so. The system reads no PID above 0x4E and the driver
//   clears those bits, so they announce nothing else.
// A table of a record kept before these marks reads as answered, as it did.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/link/VSDAValues.h"

// The status code of PIDs 0x03 and 0x12 that the car did not send.
constexpr uint8_t kVSDANoAnswerCode = 0xFE;

// The integer PIDs marked in the support word, in the order of their bits
// (PID 0x4F's bit first).
inline constexpr uint8_t kVSDANoAnswerFlagged[] = {0x02, 0x05, 0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0x1C, 0x1E,
                                                   0x1F, 0x21, 0x23, 0x30, 0x31, 0x33, 0x46, 0x4D, 0x4E};
inline constexpr int kVSDANoAnswerFlagCount = static_cast<int>(sizeof(kVSDANoAnswerFlagged));
static_assert(kVSDANoAnswerFlagCount <= 0x60 - 0x4F + 1, "one bit of PIDs 0x4F-0x60 each");

// The place of pid among kVSDANoAnswerFlagged; -1 for any other PID.
inline int VSDANoAnswerFlagIndex(int pid)
{
    for (int i = 0; i < kVSDANoAnswerFlagCount; ++i) {
        if (kVSDANoAnswerFlagged[i] == pid) return i;
    }
    return -1;
}

// The byte of the third support word (PIDs 0x41-0x60) and the mask of the
// flag of entry i.
inline void VSDANoAnswerFlagPlace(int i, int* byte, uint8_t* mask)
{
    const int bit = 0x4F + i - 0x41;  // 0 for PID 0x41
    *byte = bit / 8;
    *mask = static_cast<uint8_t>(0x80u >> (bit % 8));
}

// The bits of the third support word that carry no-answer flags.
inline void VSDANoAnswerFlagMask(uint8_t mask[4])
{
    mask[0] = mask[1] = mask[2] = mask[3] = 0;
    for (int i = 0; i < kVSDANoAnswerFlagCount; ++i) {
        int byte = 0;
        uint8_t bit = 0;
        VSDANoAnswerFlagPlace(i, &byte, &bit);
        mask[byte] = static_cast<uint8_t>(mask[byte] | bit);
    }
}

// Every float and double of a PID (none for an integer PID), of a table or
// of a const one.
template <typename Values, typename Fn>
inline void VSDAForEachReal(Values& v, int pid, Fn fn)
{
    if (pid >= 0x06 && pid <= 0x09) {
        fn(v.stPid06_09[pid - 0x06].fValue1);
        fn(v.stPid06_09[pid - 0x06].fValue2);
    } else if (pid >= 0x14 && pid <= 0x1B) {
        fn(v.stPid14_1B[pid - 0x14].fValue1);
        fn(v.stPid14_1B[pid - 0x14].fValue2);
    } else if (pid >= 0x24 && pid <= 0x2B) {
        fn(v.stPid24_2B[pid - 0x24].fValue1);
        fn(v.stPid24_2B[pid - 0x24].fValue2);
    } else if (pid >= 0x2C && pid <= 0x2F) {
        fn(v.fPid2C_2F[pid - 0x2C]);
    } else if (pid >= 0x34 && pid <= 0x3B) {
        fn(v.stPid34_3B[pid - 0x34].fRatio);
        fn(v.stPid34_3B[pid - 0x34].dCurrent);
    } else if (pid >= 0x3C && pid <= 0x3F) {
        fn(v.fPid3C_3F[pid - 0x3C]);
    } else if (pid >= 0x47 && pid <= 0x4C) {
        fn(v.fPid47_4C[pid - 0x47]);
    } else {
        switch (pid) {
        case 0x04: fn(v.fPid04); break;
        case 0x0E: fn(v.fPid0E); break;
        case 0x10: fn(v.fPid10); break;
        case 0x11: fn(v.fPid11); break;
        case 0x22: fn(v.dPid22); break;
        case 0x32: fn(v.dPid32); break;
        case 0x42: fn(v.fPid42); break;
        case 0x43: fn(v.dPid43); break;
        case 0x44: fn(v.fPid44); break;
        case 0x45: fn(v.fPid45); break;
        default: break;
        }
    }
}

// The first number of a float PID: NaN only when the car sent nothing (the
// second one is NaN also for a value left out or unused).
inline bool VSDAFirstRealIsNaN(const tagVSDAValues_t& v, int pid, bool* isReal)
{
    bool nan = false;
    *isReal = false;
    VSDAForEachReal(v, pid, [&](const auto& x) {
        if (!*isReal) nan = std::isnan(x);
        *isReal = true;
    });
    return nan;
}

// Marks pid's value as not sent, over whatever its field holds.
inline void VSDASetNoAnswer(tagVSDAValues_t& v, int pid)
{
    bool isReal = false;
    VSDAForEachReal(v, pid, [&](auto& x) {
        x = std::numeric_limits<std::remove_reference_t<decltype(x)>>::quiet_NaN();
        isReal = true;
    });
    if (isReal) return;
    switch (pid) {
    case 0x01:
        v.ucPid01[0] = v.ucPid01[2] = v.ucPid01[3] = 0;
        v.ucPid01[1] = 0x80;
        return;
    case 0x41:
        v.ucPid41[0] = v.ucPid41[2] = v.ucPid41[3] = 0;
        v.ucPid41[1] = 0x80;
        return;
    case 0x03:
        v.ucPid03[0] = v.ucPid03[1] = kVSDANoAnswerCode;
        return;
    case 0x12:
        v.ucPid12 = kVSDANoAnswerCode;
        return;
    default:
        break;
    }
    const int i = VSDANoAnswerFlagIndex(pid);
    if (i < 0) return;
    int byte = 0;
    uint8_t mask = 0;
    VSDANoAnswerFlagPlace(i, &byte, &mask);
    v.ucSupport41_60[byte] = static_cast<uint8_t>(v.ucSupport41_60[byte] | mask);
}

// Drops the support-word mark of pid once a value came (the in-field marks
// are overwritten by the value itself).
inline void VSDAClearNoAnswerFlag(tagVSDAValues_t& v, int pid)
{
    const int i = VSDANoAnswerFlagIndex(pid);
    if (i < 0) return;
    int byte = 0;
    uint8_t mask = 0;
    VSDANoAnswerFlagPlace(i, &byte, &mask);
    v.ucSupport41_60[byte] = static_cast<uint8_t>(v.ucSupport41_60[byte] & ~mask);
}

// 1 when the table holds what the car sent for pid (or pid is none the
// reader reads), 0 when it marks the value as not sent.
inline int VSDAHasAnswer(const tagVSDAValues_t& v, int pid)
{
    bool isReal = false;
    const bool nan = VSDAFirstRealIsNaN(v, pid, &isReal);
    if (isReal) return nan ? 0 : 1;
    switch (pid) {
    case 0x01: return (v.ucPid01[1] & 0x80) != 0 ? 0 : 1;
    case 0x41: return (v.ucPid41[1] & 0x80) != 0 ? 0 : 1;
    case 0x03: return v.ucPid03[0] == kVSDANoAnswerCode ? 0 : 1;
    case 0x12: return v.ucPid12 == kVSDANoAnswerCode ? 0 : 1;
    default: break;
    }
    const int i = VSDANoAnswerFlagIndex(pid);
    if (i < 0) return 1;
    int byte = 0;
    uint8_t mask = 0;
    VSDANoAnswerFlagPlace(i, &byte, &mask);
    return (v.ucSupport41_60[byte] & mask) != 0 ? 0 : 1;
}
