#pragma once
// Division head of a stored section: the section's base record (R bytes),
// then u32 size of the division body (4 + M x D) and u32 size of the division
// head (R + 8, also the offset of the division body from the head's start).
// Order: 0 host order, 1 little-endian, any other value big-endian
// (GetByteOrderFlag). The object keeps host order; the base record is
// converted with the kind's SwapSectionRecord on the bytes written or read.
#include <cstdint>
#include <cstring>

#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <uint32_t Order, class Base_t>
class TVSMSampleDivHead {
public:
    static constexpr int kSize = static_cast<int>(sizeof(Base_t)) + 8;

    TVSMSampleDivHead() { Clear(); }
    virtual ~TVSMSampleDivHead() = default;

    virtual void Clear()
    {
        std::memset(&m_base, 0, sizeof(m_base));
        m_nBodySize = 0;
        m_nHeadSize = 0;
    }

    virtual int Size() const { return kSize; }

    // Converts the record between host order and the form's order when they differ.
    virtual void SwapRecord(Base_t& record) const
    {
        if (NeedSwap()) {
            SwapSectionRecord(record);
        }
    }

    int Write(uint8_t* buf) const
    {
        Base_t record;
        std::memcpy(&record, &m_base, sizeof(record));
        SwapRecord(record);
        std::memcpy(buf, &record, sizeof(record));
        const int32_t flag = GetByteOrderFlag(Order);
        SysBufWriteU32(flag, m_nBodySize, buf + sizeof(Base_t));
        SysBufWriteU32(flag, m_nHeadSize, buf + sizeof(Base_t) + 4);
        return kSize;
    }

    // kSize, or -1 when len holds fewer bytes.
    int Read(const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < kSize) {
            return -1;
        }
        std::memcpy(&m_base, buf, sizeof(m_base));
        SwapRecord(m_base);
        const int32_t flag = GetByteOrderFlag(Order);
        m_nBodySize = SysBufReadU32(buf + sizeof(Base_t), flag);
        m_nHeadSize = SysBufReadU32(buf + sizeof(Base_t) + 4, flag);
        return kSize;
    }

    Base_t& Base() { return m_base; }
    const Base_t& Base() const { return m_base; }
    uint32_t GetBodySize() const { return m_nBodySize; }
    uint32_t GetHeadSize() const { return m_nHeadSize; }
    void SetSizes(uint32_t bodySize, uint32_t headSize)
    {
        m_nBodySize = bodySize;
        m_nHeadSize = headSize;
    }

    static bool NeedSwap() { return GetByteOrderFlag(Order) != SysIsBigEndian(); }

private:
    Base_t m_base;
    uint32_t m_nBodySize;
    uint32_t m_nHeadSize;
};

} // namespace Obd2Core
