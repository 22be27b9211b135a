/*
 * Carries the times, support bytes and two status bytes of a CVSSampleInfo to and from the fixed
 * head in front of the store's base info. To store, FromItem fills the fields, SetBaseInfo adds
 * size and place of the base info, and Write lays them out; to load, Read fills the same fields
 * and ToItem hands them on. The fields are all that links these steps, so order matters: after
 * Reset without SetBaseInfo, Write stores size and offset 0.
 */
#pragma once
// The 62-byte head of the vehicle-state store: u64 begin and end time (ms),
// the 32 bytes of support words, the O2 location byte, the OBD standard
// byte, u32 reserved, u32 size and u32 offset (62) of the base info. No
// version, so its support test always passes.
// Order: 0 host order, 1 little-endian, other values big-endian.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CommonTools.h"
#include "core/samples/CVSSampleInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TVSSampleInfoBDHead {
public:
    using HeadBase = TVSSampleInfoBDHead;
    static constexpr int kHeadSize = 62;

    // The qualified call fixes which Reset runs: while this constructor works, a derived head's
    // members do not exist yet, so its override cannot take part.
    TVSSampleInfoBDHead() { TVSSampleInfoBDHead::Reset(); }
    virtual ~TVSSampleInfoBDHead() = default;

    virtual void Reset()
    {
        m_u64Begin = m_u64End = 0;
        std::memset(m_support, 0, sizeof(m_support));
        m_ucO2 = m_ucObd = 0;
        m_nSize = m_nOffset = 0;
    }
    void Clear() { Reset(); }

    virtual int IsSupport(FILE* file)
    {
        (void)file;
        return 1;
    }
    virtual int IsSupport(const uint8_t* buf, int len)
    {
        (void)buf;
        (void)len;
        return 1;
    }

    virtual int GetHeadSize() { return kHeadSize; }

    virtual int Write(const char* base, uint8_t* buf)
    {
        (void)base;
        const int32_t flag = GetByteOrderFlag(Order);
        SysBufWriteU64(flag, m_u64Begin, buf);
        SysBufWriteU64(flag, m_u64End, buf + 8);
        // Copied byte by byte whatever Order says: the support bits are addressed by byte, so
        // swapping them would assign them to other PIDs.
        std::memcpy(buf + 16, m_support, sizeof(m_support));
        buf[48] = m_ucO2;
        buf[49] = m_ucObd;
        SysBufWriteU32(flag, 0, buf + 50);
        SysBufWriteU32(flag, m_nSize, buf + 54);
        SysBufWriteU32(flag, m_nOffset, buf + 58);
        return kHeadSize;
    }

    virtual int Write(const char* base, FILE* file) { return BDSComHeadWriteFile(*this, base, file); }

    // 62, or -1 when fewer bytes are given.
    virtual int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        // A refused buffer leaves the fields as they were. On success the four reserved bytes at
        // 50 are skipped, so a head that is read and written again carries 0 there.
        if (buf == nullptr || len < kHeadSize) {
            return -1;
        }
        const int32_t flag = GetByteOrderFlag(Order);
        m_u64Begin = SysBufReadU64(buf, flag);
        m_u64End = SysBufReadU64(buf + 8, flag);
        std::memcpy(m_support, buf + 16, sizeof(m_support));
        m_ucO2 = buf[48];
        m_ucObd = buf[49];
        m_nSize = SysBufReadU32(buf + 54, flag);
        m_nOffset = SysBufReadU32(buf + 58, flag);
        return kHeadSize;
    }

    virtual int Read(const char* base, FILE* file) { return BDSComHeadReadFile(*this, base, file); }

    virtual int ToItem(const char* base, CVSSampleInfo& info)
    {
        (void)base;
        info.SetHead(m_u64Begin, m_u64End, m_support, m_ucO2, m_ucObd);
        return 0;
    }

    virtual int FromItem(const char* base, const CVSSampleInfo& info)
    {
        (void)base;
        m_u64Begin = info.GetBeginTime();
        m_u64End = info.GetEndTime();
        std::memcpy(m_support, info.GetSupportWords(), sizeof(m_support));
        m_ucO2 = info.GetO2Location();
        m_ucObd = info.GetObdStandard();
        return 0;
    }

    virtual void SetBaseInfo(int size)
    {
        // Taken through the virtual GetHeadSize, so a derived head of another size moves the base
        // info along with it. Read does not use this value: it keeps the offset found in the
        // bytes.
        m_nOffset = static_cast<uint32_t>(GetHeadSize());
        m_nSize = static_cast<uint32_t>(size);
    }

    uint32_t GetBaseInfoOffset() const { return m_nOffset; }
    uint32_t GetBaseInfoSize() const { return m_nSize; }

protected:
    uint64_t m_u64Begin;
    uint64_t m_u64End;
    uint8_t m_support[32];
    uint8_t m_ucO2;
    uint8_t m_ucObd;
    uint32_t m_nSize;
    uint32_t m_nOffset;
};

} // namespace Obd2Core
