/*
 * Gives templates such as TVVIMFigures, TVVIMData and TVVIMTourRecord one common set of static
 * operations, so that they need no code of their own per value class. From takes a monitor value
 * in, Min, Max and Add feed the running figures, and Avg and To bring results out. WriteValue,
 * WriteSum and their readers fix the stored bytes. A further value class would have to offer the
 * same names, sizes and codes.
 */
#pragma once
// The three value classes of meter statistics and their sums: integers
// (i32 values, int64 totals), reals (f64) and points (two i32, two int64
// sums). Each knows its stored size, its data type code in the meter files
// and its kind as a tagMonitorValue_t. Stored in host byte order, packed.
#include <cstdint>
#include <cstring>

#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

// Sums are wider than the values. An i32 count of values no larger than 2^31 in size keeps the
// total below 2^62, so the int64 sum cannot overflow before the count does.
struct CVVIMTypeIntAdd {
    int64_t v = 0;
};
struct CVVIMTypeDoubleAdd {
    double v = 0;
};
struct CVVIMTypePosAdd {
    int64_t x = 0;
    int64_t y = 0;
};

struct CVVIMTypeInt {
    using Value = int32_t;
    using Sum = CVVIMTypeIntAdd;
    using SampleValue = int;
    static constexpr int kCode = 0;
    static constexpr int kKind = MONITOR_VALUE_INT;
    static constexpr int kValueSize = 4;
    static constexpr int kSumSize = 8;
    static Value Min(Value a, Value b) { return a < b ? a : b; }
    static Value Max(Value a, Value b) { return a > b ? a : b; }
    static void Add(Sum& s, Value v) { s.v += v; }
    // Integer division drops the fraction towards zero: a sum of 7 over 2 values gives 3, and -7
    // gives -3. A count of 0 yields 0 in place of a division by zero.
    static Value Avg(const Sum& s, int32_t count) { return count == 0 ? 0 : static_cast<Value>(s.v / count); }
    static Value From(const tagMonitorValue_t& m)
    {
        // Accepts a value of the other number kind; a real loses its fraction in the cast, so it
        // must lie within the range of int32.
        return m.iKind == MONITOR_VALUE_REAL ? static_cast<Value>(m.dValue) : m.iValue;
    }
    static void To(Value v, tagMonitorValue_t* out)
    {
        // Clears the whole output first, so nothing the caller had in it before shows through in
        // members this class does not set.
        std::memset(out, 0, sizeof(*out));
        out->iKind = kKind;
        out->iValue = v;
    }
    static void WriteValue(uint8_t* p, const Value& v) { std::memcpy(p, &v, 4); }
    static void ReadValue(const uint8_t* p, Value& v) { std::memcpy(&v, p, 4); }
    static void WriteSum(uint8_t* p, const Sum& s) { std::memcpy(p, &s.v, 8); }
    static void ReadSum(const uint8_t* p, Sum& s) { std::memcpy(&s.v, p, 8); }
};

struct CVVIMTypeDouble {
    using Value = double;
    using Sum = CVVIMTypeDoubleAdd;
    using SampleValue = double;
    static constexpr int kCode = 1;
    static constexpr int kKind = MONITOR_VALUE_REAL;
    static constexpr int kValueSize = 8;
    static constexpr int kSumSize = 8;
    static Value Min(Value a, Value b) { return a < b ? a : b; }
    static Value Max(Value a, Value b) { return a > b ? a : b; }
    static void Add(Sum& s, Value v) { s.v += v; }
    static Value Avg(const Sum& s, int32_t count) { return count == 0 ? 0.0 : s.v / count; }
    static Value From(const tagMonitorValue_t& m)
    {
        // Integers widen to double without loss.
        return m.iKind == MONITOR_VALUE_REAL ? m.dValue : static_cast<double>(m.iValue);
    }
    static void To(Value v, tagMonitorValue_t* out)
    {
        std::memset(out, 0, sizeof(*out));
        out->iKind = kKind;
        out->dValue = v;
    }
    static void WriteValue(uint8_t* p, const Value& v) { std::memcpy(p, &v, 8); }
    static void ReadValue(const uint8_t* p, Value& v) { std::memcpy(&v, p, 8); }
    static void WriteSum(uint8_t* p, const Sum& s) { std::memcpy(p, &s.v, 8); }
    static void ReadSum(const uint8_t* p, Sum& s) { std::memcpy(&s.v, p, 8); }
};

struct CVVIMTypePos {
    using Value = tagPoint_t;
    using Sum = CVVIMTypePosAdd;
    using SampleValue = tagPoint_t;
    static constexpr int kCode = 2;
    static constexpr int kKind = MONITOR_VALUE_POINT;
    static constexpr int kValueSize = 8;
    static constexpr int kSumSize = 16;
    // Each coordinate on its own: the corners of the bounding box.
    static Value Min(Value a, Value b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    // For (1, 9) and (4, 2) this gives (4, 9) and Min gives (1, 2), so neither result has to be a
    // point that was recorded.
    static Value Max(Value a, Value b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    static void Add(Sum& s, Value v)
    {
        s.x += v.x;
        s.y += v.y;
    }
    // Averages each coordinate on its own and drops fractions towards zero.
    static Value Avg(const Sum& s, int32_t count)
    {
        if (count == 0) return {0, 0};
        return {static_cast<int32_t>(s.x / count), static_cast<int32_t>(s.y / count)};
    }
    // Does no conversion and does not look at iKind, unlike the two number classes; the value must
    // already be a point.
    static Value From(const tagMonitorValue_t& m) { return m.ptValue; }
    static void To(Value v, tagMonitorValue_t* out)
    {
        std::memset(out, 0, sizeof(*out));
        out->iKind = kKind;
        out->ptValue = v;
    }
    static void WriteValue(uint8_t* p, const Value& v) { std::memcpy(p, &v, 8); }
    static void ReadValue(const uint8_t* p, Value& v) { std::memcpy(&v, p, 8); }
    static void WriteSum(uint8_t* p, const Sum& s)
    {
        std::memcpy(p, &s.x, 8);
        std::memcpy(p + 8, &s.y, 8);
    }
    static void ReadSum(const uint8_t* p, Sum& s)
    {
        std::memcpy(&s.x, p, 8);
        std::memcpy(&s.y, p + 8, 8);
    }
};

// The overall part of a statistic (minimum, maximum, last, count, total) as
// it is stored: three values, an i32 count, the sum.
template <class T>
struct TVVIMFigures {
    // While count is 0 these are just zeros and not real extremes, so readers have to look at the
    // count.
    typename T::Value min{};
    typename T::Value max{};
    typename T::Value last{};
    int32_t count = 0;
    typename T::Sum total{};

    // Packed size: 3 x 4 + 4 + 8 = 24 for integers, 3 x 8 + 4 + 8 = 36 for reals and 3 x 8 + 4 +
    // 16 = 44 for points. The struct in memory can be larger through alignment, so it must not be
    // copied as a whole.
    static constexpr int kSize = 3 * T::kValueSize + 4 + T::kSumSize;

    void Fold(typename T::Value v)
    {
        // The first value has to set both ends. Compared with the initial zeros instead, a series
        // starting with 5 would keep a minimum of 0. The test relies on count being raised only
        // afterwards.
        if (count == 0) {
            min = max = v;
        } else {
            min = T::Min(min, v);
            max = T::Max(max, v);
        }
        last = v;
        ++count;
        T::Add(total, v);
    }
    // For integers the fields land at 0, 4, 8, 12 and 16. Read uses the same offsets and both work
    // at any alignment.
    void Write(uint8_t* p) const
    {
        T::WriteValue(p, min);
        T::WriteValue(p + T::kValueSize, max);
        T::WriteValue(p + 2 * T::kValueSize, last);
        std::memcpy(p + 3 * T::kValueSize, &count, 4);
        T::WriteSum(p + 3 * T::kValueSize + 4, total);
    }
    // Checks no length; the caller must have made sure of kSize bytes, as TVVIMData::ReadStat
    // does.
    void Read(const uint8_t* p)
    {
        T::ReadValue(p, min);
        T::ReadValue(p + T::kValueSize, max);
        T::ReadValue(p + 2 * T::kValueSize, last);
        std::memcpy(&count, p + 3 * T::kValueSize, 4);
        T::ReadSum(p + 3 * T::kValueSize + 4, total);
    }
};

// Tie the sizes to the stored format, so a changed field stops the build and does not silently
// shift the data of existing files.
static_assert(TVVIMFigures<CVVIMTypeInt>::kSize == 24);
static_assert(TVVIMFigures<CVVIMTypeDouble>::kSize == 36);
static_assert(TVVIMFigures<CVVIMTypePos>::kSize == 44);

} // namespace Obd2Core
