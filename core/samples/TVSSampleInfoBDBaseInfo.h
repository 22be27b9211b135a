#pragma once
// The rows of the vehicle-state store in their stored form: u32 size of the
// base info minus 8, u32 number of rows, then per row a u32 time offset
// (ms from the begin time), a count byte k and k values, each a PID byte
// and the PID's value bytes (VSPidPlace's width; multi-byte numbers in the
// form's byte order, raw bytes as they are). A value PID byte 0x4F-0x60
// (no value bytes) marks a whole-number PID of its row as not answered
// (CVSSampleInfo): a reader that skips those PIDs reads the row's zero.
// Order: 0 host order, 1 little-endian, other values big-endian.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/samples/CVSSampleInfo.h"
#include "core/samples/VSPidLayout.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TVSSampleInfoBDBaseInfo {
public:
    void Clear()
    {
        m_pInfo = nullptr;
        m_rows.clear();
        m_values.clear();
    }

    void FromItem(const char* base, const CVSSampleInfo& info)
    {
        (void)base;
        m_pInfo = &info;
    }

    int Size() const
    {
        if (m_pInfo == nullptr) {
            return 8;
        }
        int64_t size = 8 + 5 * static_cast<int64_t>(m_pInfo->GetRows().size());
        for (const tagVSSampleInfoPid_t& v : m_pInfo->GetValues()) {
            size += 1 + VSPidPlace(v.ucPid).nBytes;
        }
        return size > INT32_MAX ? -1 : static_cast<int>(size);
    }

    int Write(const char* base, uint8_t* buf) const
    {
        (void)base;
        const int32_t flag = GetByteOrderFlag(Order);
        const int size = Size();
        SysBufWriteU32(flag, static_cast<uint32_t>(size - 8), buf);
        if (m_pInfo == nullptr) {
            SysBufWriteU32(flag, 0, buf + 4);
            return 8;
        }
        const auto& rows = m_pInfo->GetRows();
        const auto& values = m_pInfo->GetValues();
        SysBufWriteU32(flag, static_cast<uint32_t>(rows.size()), buf + 4);
        uint8_t* p = buf + 8;
        for (const tagVSSampleInfoPidMgr_t& r : rows) {
            SysBufWriteU32(flag, r.uOffset, p);
            p[4] = static_cast<uint8_t>(r.nCount);
            p += 5;
            for (int k = 0; k < r.nCount; ++k) {
                p = WriteValue(flag, values[static_cast<size_t>(r.nFirst + k)], p);
            }
        }
        return static_cast<int>(p - buf);
    }

    // Bytes consumed, or -1 when a count or value reaches past len.
    int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        Clear();
        if (buf == nullptr || len < 8) {
            return -1;
        }
        const int32_t flag = GetByteOrderFlag(Order);
        const uint32_t body = SysBufReadU32(buf, flag);
        const uint32_t n = SysBufReadU32(buf + 4, flag);
        if (body > static_cast<uint32_t>(len - 8)) {
            return -1;
        }
        const int end = 8 + static_cast<int>(body);
        // Each row takes at least 5 bytes: the count cannot ask for more
        // memory than the bytes behind it.
        if (n > body / 5) {
            return -1;
        }
        m_rows.reserve(n);
        int at = 8;
        for (uint32_t i = 0; i < n; ++i) {
            if (end - at < 5) {
                return -1;
            }
            tagVSSampleInfoPidMgr_t r;
            r.uOffset = SysBufReadU32(buf + at, flag);
            r.nCount = buf[at + 4];
            r.nFirst = static_cast<int32_t>(m_values.size());
            at += 5;
            for (int k = 0; k < r.nCount; ++k) {
                if (at >= end) {
                    return -1;
                }
                const tagVSPidPlace_t& place = VSPidPlace(buf[at]);
                if (end - at < 1 + place.nBytes) {
                    return -1;
                }
                m_values.push_back(ReadValue(flag, buf + at));
                at += 1 + place.nBytes;
            }
            m_rows.push_back(r);
        }
        return end;
    }

    void ToItem(const char* base, CVSSampleInfo& info)
    {
        (void)base;
        info.SetTables(std::move(m_rows), std::move(m_values));
    }

private:
    static uint8_t* WriteValue(int32_t flag, const tagVSSampleInfoPid_t& v, uint8_t* p)
    {
        const tagVSPidPlace_t& place = VSPidPlace(v.ucPid);
        *p++ = v.ucPid;
        const uint8_t* s = v.ucValue;
        switch (place.nKind) {
        case VS_PID_U16:
        case VS_PID_I16:
            SysBufWriteU16(flag, Host<uint16_t>(s), p);
            break;
        case VS_PID_U32:
        case VS_PID_F32:
            SysBufWriteU32(flag, Host<uint32_t>(s), p);
            break;
        case VS_PID_F32X2:
            SysBufWriteU32(flag, Host<uint32_t>(s), p);
            SysBufWriteU32(flag, Host<uint32_t>(s + 4), p + 4);
            break;
        case VS_PID_F64:
            SysBufWriteU64(flag, Host<uint64_t>(s), p);
            break;
        case VS_PID_F32F64:
            SysBufWriteU32(flag, Host<uint32_t>(s), p);
            SysBufWriteU64(flag, Host<uint64_t>(v.ucValue2), p + 4);
            break;
        default: // raw bytes and single bytes
            std::memcpy(p, s, static_cast<size_t>(place.nBytes));
            break;
        }
        return p + place.nBytes;
    }

    static tagVSSampleInfoPid_t ReadValue(int32_t flag, const uint8_t* p)
    {
        tagVSSampleInfoPid_t v;
        std::memset(&v, 0, sizeof(v));
        v.ucPid = *p++;
        const tagVSPidPlace_t& place = VSPidPlace(v.ucPid);
        switch (place.nKind) {
        case VS_PID_U16:
        case VS_PID_I16:
            SetHost<uint16_t>(v.ucValue, SysBufReadU16(p, flag));
            break;
        case VS_PID_U32:
        case VS_PID_F32:
            SetHost<uint32_t>(v.ucValue, SysBufReadU32(p, flag));
            break;
        case VS_PID_F32X2:
            SetHost<uint32_t>(v.ucValue, SysBufReadU32(p, flag));
            SetHost<uint32_t>(v.ucValue + 4, SysBufReadU32(p + 4, flag));
            break;
        case VS_PID_F64:
            SetHost<uint64_t>(v.ucValue, SysBufReadU64(p, flag));
            break;
        case VS_PID_F32F64:
            SetHost<uint32_t>(v.ucValue, SysBufReadU32(p, flag));
            SetHost<uint64_t>(v.ucValue2, SysBufReadU64(p + 4, flag));
            break;
        default:
            std::memcpy(v.ucValue, p, static_cast<size_t>(place.nBytes));
            break;
        }
        return v;
    }

    template <class T>
    static T Host(const uint8_t* s)
    {
        T x;
        std::memcpy(&x, s, sizeof(T));
        return x;
    }
    template <class T>
    static void SetHost(uint8_t* d, T x)
    {
        std::memcpy(d, &x, sizeof(T));
    }

    const CVSSampleInfo* m_pInfo = nullptr;
    std::vector<tagVSSampleInfoPidMgr_t> m_rows;
    std::vector<tagVSSampleInfoPid_t> m_values;
};

} // namespace Obd2Core
