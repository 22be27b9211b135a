/*
 * Builds a made-up vehicle-state sample from a seed, feeds a changing series of them to a
 * container, and compares samples or whole stores through gtest expectations. Sample writes each
 * value at the place the PID table gives, so it needs no code per PID, and ExpectSameSample goes
 * through the same PIDs with the store's own change test. Drive starts from one Sample, varies a
 * few fields each second and returns what it pushed, so that a test can compare reads against it.
 * It also moves the test clock, which the calling fixture installs.
 */
#pragma once
// Vehicle-state samples for the store, tour and recorder tests: a vehicle
// that supports every PID up to 0x60, and comparisons value PID by value PID.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/VSPidLayout.h"

namespace vskit {

using namespace Obd2Core;

constexpr int kMaxTime = 2147483647;

// The pid must lie in 1-0x60, since three words are indexed. PID 1 is the top bit of the first
// byte: 0x13 gives bit 18, so byte 2 of the first word and mask 0x20.
inline void ClearPidSupport(tagVSDAValues_t* v, int pid)
{
    uint8_t* words[3] = {v->ucSupport01_20, v->ucSupport21_40, v->ucSupport41_60};
    const int w = (pid - 1) / 32;
    const int bit = (pid - 1) % 32;
    words[w][bit / 8] &= static_cast<uint8_t>(~(0x80 >> (bit % 8)));
}

// Every PID 1-0x4E supported (the driver clears the bits of 0x4F-0x60, which
// the table uses for its no-answer marks); values derived from seed.
inline tagVSSample_t Sample(uint64_t ms, int seed)
{
    tagVSSample_t s;
    std::memset(&s, 0, sizeof(s));
    s.u64Time = ms;
    tagVSDAValues_t& v = s.stValues;
    std::memset(v.ucSupport01_20, 0xFF, 4);
    std::memset(v.ucSupport21_40, 0xFF, 4);
    v.ucSupport41_60[0] = 0xFF;
    // 0xFC covers 0x49-0x4E and leaves 0x4F and 0x50 clear; the last two bytes stay zero from the
    // memset.
    v.ucSupport41_60[1] = 0xFC;
    uint8_t* raw = reinterpret_cast<uint8_t*>(&v);
    for (int pid = 1; pid <= 0x4E; ++pid) {
        const tagVSPidPlace_t& p = VSPidPlace(pid);
        switch (p.nKind) {
        case VS_PID_F32: {
            const float f = 1.25f * pid + seed;
            std::memcpy(raw + p.nOffset, &f, 4);
            break;
        }
        case VS_PID_F32X2: {
            const float f[2] = {0.5f * pid, 0.25f * seed};
            std::memcpy(raw + p.nOffset, f, 8);
            break;
        }
        case VS_PID_F64: {
            const double d = 3.5 * pid + seed;
            std::memcpy(raw + p.nOffset, &d, 8);
            break;
        }
        case VS_PID_F32F64: {
            const float f = 0.75f * pid;
            const double d = 0.125 * pid + seed;
            std::memcpy(raw + p.nOffset, &f, 4);
            std::memcpy(raw + p.nOffset2, &d, 8);
            break;
        }
        case VS_PID_NONE:
            break;
        default:
            // Each byte differs from its neighbour, so a swapped or shifted copy shows up; sums
            // above 255 wrap.
            for (int b = 0; b < p.nBytes; ++b) raw[p.nOffset + b] = static_cast<uint8_t>(pid + seed + b);
            break;
        }
    }
    // Set after the loop so that these two bytes are the same for every seed.
    v.ucPid13 = 0x33;
    v.ucPid1C = 1;
    return s;
}

// Sameness is what VSPidValueChanged says, not equal bytes. The head bytes of 0x13, 0x1C and 0x1D
// are outside the row set, so a test that cares must check them itself.
inline void ExpectSameSample(const tagVSSample_t& a, const tagVSSample_t& b)
{
    EXPECT_EQ(a.u64Time, b.u64Time);
    EXPECT_EQ(std::memcmp(a.stValues.ucSupport01_20, b.stValues.ucSupport01_20, 4), 0);
    EXPECT_EQ(std::memcmp(a.stValues.ucSupport21_40, b.stValues.ucSupport21_40, 4), 0);
    EXPECT_EQ(std::memcmp(a.stValues.ucSupport41_60, b.stValues.ucSupport41_60, 4), 0);
    uint8_t set[32];
    VSSampleRowPidSet(b.stValues, set);
    for (int pid = 1; pid <= 0x4E; ++pid) {
        if (IsPidSupportBit(set, pid) == 1) {
            EXPECT_EQ(VSPidValueChanged(pid, a.stValues, b.stValues), 0) << "PID " << pid;
        }
    }
}

inline void ExpectSameStore(const CVSSampleInfo& a, const CVSSampleInfo& b)
{
    EXPECT_EQ(a.GetBeginTime(), b.GetBeginTime());
    EXPECT_EQ(a.GetEndTime(), b.GetEndTime());
    EXPECT_EQ(std::memcmp(a.GetSupportWords(), b.GetSupportWords(), 32), 0);
    EXPECT_EQ(a.GetO2Location(), b.GetO2Location());
    EXPECT_EQ(a.GetObdStandard(), b.GetObdStandard());
    // The sizes must match before the memcmp calls, which take their length from a alone. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(a.GetRows().size(), b.GetRows().size());
    ASSERT_EQ(a.GetValues().size(), b.GetValues().size());
    EXPECT_EQ(std::memcmp(a.GetRows().data(), b.GetRows().data(), a.GetRows().size() * 12), 0);
    EXPECT_EQ(std::memcmp(a.GetValues().data(), b.GetValues().data(), a.GetValues().size() * 24), 0);
}

// A drive of n seconds, a sample a second (the test clock moves along).
inline std::vector<tagVSSample_t> Drive(CVSSampleContainer& c, int n)
{
    std::vector<tagVSSample_t> out;
    tagVSSample_t s = Sample(1700000000000ull, 1);
    for (int k = 0; k < n; ++k) {
        s.u64Time = 1700000000000ull + 1000ull * k;
        // Steps by 7 modulo 130, so two neighbouring samples never agree and each push has a
        // change to store: k = 18 gives 126, k = 19 gives 3.
        s.stValues.ucPid0D = static_cast<uint8_t>((k * 7) % 130);
        s.stValues.usPid0C = static_cast<uint16_t>(800 + (k * 37) % 3000);
        s.stValues.fPid04 = static_cast<float>(k % 50) * 1.5f;
        if (k % 11 == 0) s.stValues.dPid22 += 0.25;
        c.PushSample(s);
        out.push_back(s);
        // Full rows fall due by this clock, not by u64Time; without the step a long drive would
        // have them only at its ends.
        SysTestClockAdvance(1000);
    }
    return out;
}

} // namespace vskit
