#pragma once
// The 20-byte head of the derived-sample store: the store's vehicle setting
// (i32 fuel kind, f32 engine displacement, f32 fuel price), u32 offset of the
// body from the head's start (20), u32 size of the body. No version, so its
// support test always passes. Reading it gives the store its own setting;
// writing takes the setting in force (CASampleInfo::GetSetting).
// Order: 0 host order, 1 little-endian, other values big-endian.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CommonTools.h"
#include "core/samples/CASampleInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order>
class TASampleInfoDBHead {
public:
    using HeadBase = TASampleInfoDBHead;
    static constexpr int kHeadSize = 20;

    TASampleInfoDBHead() { TASampleInfoDBHead::Reset(); }
    virtual ~TASampleInfoDBHead() = default;

    virtual void Reset()
    {
        std::memset(&m_setting, 0, sizeof(m_setting));
        m_nOffset = 0;
        m_nSize = 0;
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
        SysBufWriteI32(flag, m_setting.nFuelGrade, buf);
        SysBufWriteFloat(flag, m_setting.fDisplacement, buf + 4);
        SysBufWriteFloat(flag, m_setting.fFuelPrice, buf + 8);
        SysBufWriteU32(flag, m_nOffset, buf + 12);
        SysBufWriteU32(flag, m_nSize, buf + 16);
        return kHeadSize;
    }

    virtual int Write(const char* base, FILE* file) { return BDSComHeadWriteFile(*this, base, file); }

    // 20, or -1 when fewer bytes are given.
    virtual int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        if (buf == nullptr || len < kHeadSize) {
            return -1;
        }
        const int32_t flag = GetByteOrderFlag(Order);
        m_setting.nFuelGrade = SysBufReadI32(buf, flag);
        m_setting.fDisplacement = SysBufReadFloat(buf + 4, flag);
        m_setting.fFuelPrice = SysBufReadFloat(buf + 8, flag);
        m_nOffset = SysBufReadU32(buf + 12, flag);
        m_nSize = SysBufReadU32(buf + 16, flag);
        return kHeadSize;
    }

    virtual int Read(const char* base, FILE* file) { return BDSComHeadReadFile(*this, base, file); }

    virtual int ToItem(const char* base, CASampleInfo& info)
    {
        (void)base;
        info.SetOwnSetting(m_setting);
        return 0;
    }

    virtual int FromItem(const char* base, const CASampleInfo& info)
    {
        (void)base;
        info.GetSetting(&m_setting);
        return 0;
    }

    virtual void SetBaseInfo(int size)
    {
        m_nOffset = static_cast<uint32_t>(GetHeadSize());
        m_nSize = static_cast<uint32_t>(size);
    }

    uint32_t GetBaseInfoOffset() const { return m_nOffset; }
    uint32_t GetBaseInfoSize() const { return m_nSize; }
    const tagVehicleSetting_t& GetSetting() const { return m_setting; }

protected:
    tagVehicleSetting_t m_setting;
    uint32_t m_nOffset = 0;
    uint32_t m_nSize = 0;
};

} // namespace Obd2Core
