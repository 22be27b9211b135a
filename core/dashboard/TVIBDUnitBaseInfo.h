#pragma once
// The base-info block of a meter board's unit file (Order 0, host byte order)
// and sync buffer (Order 1, little-endian):
//   0 i32 dialHeight   4 i32 dialWidth   8 u32 n
//  12 n x u32 entry offset (from the block start; the first is 12 + 8n)
//  12+4n n x u32 entry size (52 + meter base size)
//  12+8n the entries: a 52-byte meter head followed by the meter base.
// Meter head: flags, 1, uuid, reserved 0, four position floats, base size,
// head size (52). Meter base: version, item id, three u16-counted UTF-16 texts
// (title, desc, unit), five doubles, five i32.
// Sync buffers come from other users through the cloud: every count, size
// and offset is checked against the block's length, and a block that does not
// hold together is refused with -1. Each entry must lie inside the block behind
// the table and apart from every other entry (a meter's base is read only
// within its own entry), and a board holds at most CVIUnitInfo::kMaxMeters.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/dashboard/CVIUnitInfo.h"
#include "core/dashboard/DataItemOps.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TVIBDUnitBaseInfo {
public:
    static constexpr int kHeadSize = 52;
    static constexpr int kBaseFixedSize = 74;
    static constexpr int64_t kMinEntrySize = kHeadSize + kBaseFixedSize;

    void Clear()
    {
        m_nDialHeight = 0;
        m_nDialWidth = 0;
        m_meters.clear();
        m_baseSizes.clear();
    }

    int Size()
    {
        BuildCompileInfo();
        int64_t total = 12 + 8 * static_cast<int64_t>(m_meters.size());
        for (int size : m_baseSizes) {
            total += kHeadSize + size;
        }
        return total > INT32_MAX ? -1 : static_cast<int>(total);
    }

    void BuildCompileInfo()
    {
        m_baseSizes.clear();
        for (const tagVIUnitMeterInfo_t& m : m_meters) {
            m_baseSizes.push_back(kBaseFixedSize +
                                  2 * (TextLen(m.baseInfo.title, 64) + TextLen(m.baseInfo.desc, 512) +
                                       TextLen(m.baseInfo.unit, 16)));
        }
    }

    int Write(const char*, uint8_t* buf)
    {
        const int32_t f = GetByteOrderFlag(Order);
        const uint32_t n = static_cast<uint32_t>(m_meters.size());
        if (m_baseSizes.size() != m_meters.size()) {
            BuildCompileInfo();
        }
        SysBufWriteI32(f, m_nDialHeight, buf);
        SysBufWriteI32(f, m_nDialWidth, buf + 4);
        SysBufWriteU32(f, n, buf + 8);
        uint32_t offset = 12 + 8 * n;
        for (uint32_t i = 0; i < n; ++i) {
            const tagVIUnitMeterInfo_t& m = m_meters[i];
            const uint32_t baseSize = static_cast<uint32_t>(m_baseSizes[i]);
            SysBufWriteU32(f, offset, buf + 12 + 4 * i);
            SysBufWriteU32(f, kHeadSize + baseSize, buf + 12 + 4 * n + 4 * i);
            uint8_t* h = buf + offset;
            SysBufWriteU32(f, m.flags, h);
            SysBufWriteU32(f, 1, h + 4);
            SysBufWriteUuid(f, &m.uuid, h + 8);
            SysBufWriteU32(f, 0, h + 24);
            SysBufWriteFloat(f, m.pos.leftVertexRatio, h + 28);
            SysBufWriteFloat(f, m.pos.rightVertexRatio, h + 32);
            SysBufWriteFloat(f, m.pos.topVertexRatio, h + 36);
            SysBufWriteFloat(f, m.pos.bottomVertexRatio, h + 40);
            SysBufWriteU32(f, baseSize, h + 44);
            SysBufWriteU32(f, kHeadSize, h + 48);
            WriteBase(f, m, h + kHeadSize);
            offset += kHeadSize + baseSize;
        }
        return static_cast<int>(offset);
    }

    int Read(const char*, const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < 12) {
            return -1;
        }
        const int32_t f = GetByteOrderFlag(Order);
        const int64_t size = len;
        const int32_t height = SysBufReadI32(buf, f);
        const int32_t width = SysBufReadI32(buf + 4, f);
        const uint64_t n = SysBufReadU32(buf + 8, f);
        // Every meter needs its two table words and an entry of its own of at
        // least a head and an empty base, so the count is bounded by what the
        // block can hold before anything is allocated.
        const int64_t entriesAt = 12 + 8 * static_cast<int64_t>(n);
        if (n > static_cast<uint64_t>(CVIUnitInfo::kMaxMeters) ||
            entriesAt + static_cast<int64_t>(n) * kMinEntrySize > size) {
            return -1;
        }
        // The entries must lie behind the table, inside the block, and apart:
        // a table that points several meters at one record is refused.
        struct Entry {
            int64_t at;
            int64_t end;
        };
        std::vector<Entry> entries(static_cast<size_t>(n));
        for (uint64_t i = 0; i < n; ++i) {
            const int64_t o = SysBufReadU32(buf + 12 + 4 * i, f);
            const int64_t s = SysBufReadU32(buf + 12 + 4 * n + 4 * i, f);
            if (o < entriesAt || s < kMinEntrySize || o + s > size) {
                return -1;
            }
            entries[static_cast<size_t>(i)] = Entry{o, o + s};
        }
        std::vector<Entry> sorted(entries);
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (sorted[i].at < sorted[i - 1].end) {
                return -1;
            }
        }
        std::vector<tagVIUnitMeterInfo_t> meters(static_cast<size_t>(n));
        for (uint64_t i = 0; i < n; ++i) {
            tagVIUnitMeterInfo_t& m = meters[static_cast<size_t>(i)];
            std::memset(&m, 0, sizeof(m));
            const Entry& e = entries[static_cast<size_t>(i)];
            const uint8_t* h = buf + e.at;
            m.flags = SysBufReadU32(h, f);
            m.uuid = SysBufReadUuid(h + 8, f);
            m.pos.leftVertexRatio = SysBufReadFloat(h + 28, f);
            m.pos.rightVertexRatio = SysBufReadFloat(h + 32, f);
            m.pos.topVertexRatio = SysBufReadFloat(h + 36, f);
            m.pos.bottomVertexRatio = SysBufReadFloat(h + 40, f);
            const int64_t headSize = SysBufReadU32(h + 48, f);
            if (headSize < kHeadSize || ReadBase(f, buf, e.end, e.at + headSize, m) != 0) {
                return -1;
            }
        }
        m_nDialHeight = height;
        m_nDialWidth = width;
        m_meters.swap(meters);
        return len;
    }

    int ToItem(const char*, CVIUnitInfo& info)
    {
        tagVIDashBoard_t ext;
        ext.dialWidth = m_nDialWidth;
        ext.dialHeight = m_nDialHeight;
        if (info.SetMeters(m_meters.empty() ? nullptr : m_meters.data(), static_cast<int>(m_meters.size())) != 0) {
            return -1;
        }
        info.SetExtInfo(ext);
        return 0;
    }

    int FromItem(const char*, const CVIUnitInfo& info)
    {
        Clear();
        tagVIDashBoard_t ext;
        info.GetExtInfo(&ext);
        m_nDialWidth = ext.dialWidth;
        m_nDialHeight = ext.dialHeight;
        const tagVIUnitMeterInfo_t* meters = info.GetMeters();
        for (int i = 0; meters != nullptr && i < info.GetMeterCount(); ++i) {
            m_meters.push_back(meters[i]);
        }
        return 0;
    }

private:
    static int TextLen(const char16_t* text, int units)
    {
        int n = 0;
        while (n < units - 1 && text[n] != 0) {
            ++n;
        }
        return n;
    }

    static void WriteText(int32_t f, const char16_t* text, int units, uint8_t*& p)
    {
        const int n = TextLen(text, units);
        SysBufWriteU16(f, static_cast<uint16_t>(n), p);
        SysBufWriteU16Array(f, text, n, p + 2);
        p += 2 + 2 * n;
    }

    static void WriteBase(int32_t f, const tagVIUnitMeterInfo_t& m, uint8_t* p)
    {
        const tagVIMeterBaseInfo_t& bi = m.baseInfo;
        SysBufWriteI32(f, m.version, p);
        SysBufWriteI32(f, m.itemId, p + 4);
        p += 8;
        WriteText(f, bi.title, 64, p);
        WriteText(f, bi.desc, 512, p);
        WriteText(f, bi.unit, 16, p);
        const tagMonitorValue_t* values[5] = {&bi.minValue, &bi.maxValue, &bi.normalMinValue, &bi.normalMaxValue,
                                              &bi.myInitValue};
        const int kind = bi.normalMinValue.iKind;
        for (const tagMonitorValue_t* v : values) {
            double d = 0.0;
            if (kind == MONITOR_VALUE_REAL) {
                d = v->dValue;
            } else if (kind == MONITOR_VALUE_INT || kind == MONITOR_VALUE_ENUM || kind == MONITOR_VALUE_TIME) {
                d = static_cast<double>(v->iValue);
            }
            SysBufWriteDouble(f, d, p);
            p += 8;
        }
        const int32_t ints[5] = {bi.scaleCnt, bi.unitMultipeBit, bi.holdDecimalBitCnt, bi.dynaXAxisSecond,
                                 bi.dynaXAxisScaleCnt};
        for (int32_t v : ints) {
            SysBufWriteI32(f, v, p);
            p += 4;
        }
    }

    // A stored text of any length; at most units - 1 of it reach the field.
    static int ReadText(int32_t f, const uint8_t* buf, int64_t size, int64_t& at, char16_t* field, int units)
    {
        if (at + 2 > size) {
            return -1;
        }
        const int64_t n = SysBufReadU16(buf + at, f);
        if (at + 2 + 2 * n > size) {
            return -1;
        }
        const int64_t keep = n < units - 1 ? n : units - 1;
        SysBufReadU16Array(buf + at + 2, field, static_cast<int32_t>(keep), f);
        at += 2 + 2 * n;
        return 0;
    }

    // Doubles outside the int range (or not numbers) must not reach an int
    // unchecked.
    static int32_t ToInt(double d)
    {
        if (std::isnan(d)) {
            return 0;
        }
        if (d >= 2147483647.0) {
            return INT32_MAX;
        }
        if (d <= -2147483648.0) {
            return INT32_MIN;
        }
        return static_cast<int32_t>(d);
    }

    static int ReadBase(int32_t f, const uint8_t* buf, int64_t size, int64_t at, tagVIUnitMeterInfo_t& m)
    {
        if (at < 0 || at + 8 > size) {
            return -1;
        }
        m.version = SysBufReadI32(buf + at, f);
        m.itemId = SysBufReadI32(buf + at + 4, f);
        at += 8;
        tagVIMeterBaseInfo_t& bi = m.baseInfo;
        if (ReadText(f, buf, size, at, bi.title, 64) != 0 || ReadText(f, buf, size, at, bi.desc, 512) != 0 ||
            ReadText(f, buf, size, at, bi.unit, 16) != 0) {
            return -1;
        }
        if (at + 60 > size) {
            return -1;
        }
        const int kind = GetItemValueKind(m.itemId);
        tagMonitorValue_t* values[5] = {&bi.minValue, &bi.maxValue, &bi.normalMinValue, &bi.normalMaxValue,
                                        &bi.myInitValue};
        for (tagMonitorValue_t* v : values) {
            const double d = SysBufReadDouble(buf + at, f);
            std::memset(v, 0, sizeof(*v));
            v->iKind = kind;
            if (kind == MONITOR_VALUE_REAL) {
                v->dValue = d;
            } else if (kind == MONITOR_VALUE_INT || kind == MONITOR_VALUE_ENUM || kind == MONITOR_VALUE_TIME) {
                v->iValue = ToInt(d);
            }
            at += 8;
        }
        int32_t* ints[5] = {&bi.scaleCnt, &bi.unitMultipeBit, &bi.holdDecimalBitCnt, &bi.dynaXAxisSecond,
                            &bi.dynaXAxisScaleCnt};
        for (int32_t* v : ints) {
            *v = SysBufReadI32(buf + at, f);
            at += 4;
        }
        return 0;
    }

    int32_t m_nDialHeight = 0;
    int32_t m_nDialWidth = 0;
    std::vector<tagVIUnitMeterInfo_t> m_meters;
    std::vector<int> m_baseSizes;
};

} // namespace Obd2Core
