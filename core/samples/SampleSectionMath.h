#pragma once
// Arithmetic of the sectioned sample stores. A loaded store holds whatever the
// stored form carried, so rebuilding a sample must never overflow a signed
// type: the 32-bit sums wrap as the unsigned ones do, and the stored changes
// are judged in 64 bits before they are narrowed.
#include <cstdint>
#include <cstring>

namespace Obd2Core {

inline int32_t SampleWrapAdd32(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

inline int32_t SampleWrapSub32(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

// An angle change taken along the shorter arc: the difference brought into
// -180..179 modulo 360, whatever the distance between the two values.
inline int32_t SampleAngleStep(int64_t to, int64_t from)
{
    int64_t d = (to - from) % 360;
    if (d < 0) {
        d += 360;
    }
    return static_cast<int32_t>(d > 179 ? d - 360 : d);
}

// Whether a growth held in hundredths as an unsigned byte fits: below 2.55
// and not below what truncates to 0. NaN never fits.
inline bool SampleFitsHundredthsU8(double change)
{
    return change < 2.55 && change * 100.0 > -1.0;
}

// Whether a change held in hundredths as an i16 fits: below 320 in magnitude.
inline bool SampleFitsHundredthsI16(double change)
{
    return change < 320.0 && change > -320.0;
}

// A change in hundredths, truncated toward zero. The caller checked the
// range; anything that does not fit an i16 (NaN included) gives 0.
inline int32_t SampleHundredths(double change)
{
    double v = change * 100.0;
    return (v > -32768.0 && v < 32768.0) ? static_cast<int32_t>(v) : 0;
}

// Whether a growth held unsigned fits 0..max.
inline bool SampleFitsGrowth(int64_t change, int64_t max) { return change >= 0 && change <= max; }

inline bool SampleSameSupport(const uint8_t* a, const uint8_t* b)
{
    return std::memcmp(a, b, 32) == 0;
}

} // namespace Obd2Core
