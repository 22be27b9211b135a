#pragma once
// The 8-byte unversioned head of the sample records: u32 size of the base
// info, then u32 offset of the base info (8, the head size). It carries no
// version, so its support test always passes.

#include <cstdint>
#include <cstdio>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <class Item, uint32_t Order>
class TBDSComHeadSimple {
public:
    // Derived heads inherit this name; the data tool calls through it.
    using HeadBase = TBDSComHeadSimple;
    static constexpr uint32_t kByteOrder = Order;
    static constexpr int kSimpleHeadSize = 8;

    TBDSComHeadSimple() = default;
    virtual ~TBDSComHeadSimple() = default;

    virtual void Reset()
    {
        m_nSize = 0;
        m_nOffset = 0;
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

    virtual int GetHeadSize() { return kSimpleHeadSize; }

    virtual int Write(const char* base, uint8_t* buf)
    {
        (void)base;
        int32_t flag = GetByteOrderFlag(Order);
        SysBufWriteU32(flag, m_nSize, buf);
        SysBufWriteU32(flag, m_nOffset, buf + 4);
        return kSimpleHeadSize;
    }

    // One write of the whole head; -1 when the file took fewer bytes.
    virtual int Write(const char* base, FILE* file)
    {
        return BDSComHeadWriteFile(*this, base, file);
    }

    virtual int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        if (buf == nullptr || len < kSimpleHeadSize) {
            return -1;
        }
        int32_t flag = GetByteOrderFlag(Order);
        m_nSize = SysBufReadU32(buf, flag);
        m_nOffset = SysBufReadU32(buf + 4, flag);
        return kSimpleHeadSize;
    }

    // One read of the whole head; -1 when fewer bytes are there.
    virtual int Read(const char* base, FILE* file)
    {
        return BDSComHeadReadFile(*this, base, file);
    }

    virtual int ToItem(const char* base, Item& item)
    {
        (void)base;
        (void)item;
        return 0;
    }

    virtual int FromItem(const char* base, const Item& item)
    {
        (void)base;
        (void)item;
        return 0;
    }

    virtual void SetBaseInfo(int size)
    {
        m_nSize = static_cast<uint32_t>(size);
        m_nOffset = static_cast<uint32_t>(GetHeadSize());
    }

    uint32_t GetBaseInfoOffset() const { return m_nOffset; }
    uint32_t GetBaseInfoSize() const { return m_nSize; }

protected:
    uint32_t m_nSize = 0;
    uint32_t m_nOffset = 0;
};

} // namespace Obd2Core
