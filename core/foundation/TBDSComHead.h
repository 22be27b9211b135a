#pragma once
// The 16-byte versioned head of an ordinary record of the binary record store:
//   u32 version word 1 (written as V1; a reader accepts 0 and 1, refuses 2+)
//   u32 version word 2 (written as V2; not tested)
//   u32 offset of the base info from the start of the record (the head size)
//   u32 size of the base info in bytes
// Record kinds with extra head fields derive from it: they override
// GetHeadSize, Reset, the reads and writes (calling this class first for the
// 16 bytes) and ToItem / FromItem.
//
// Byte order: Order 0 = host order, 1 = little-endian on every host (the
// forms that leave the device); see GetByteOrderFlag.

#include <cstdint>
#include <cstdio>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <class Item, uint32_t V1, uint32_t V2, uint32_t Order>
class TBDSComHead {
public:
    // Derived heads inherit this name; the data tool calls every operation
    // through it, so an override of one overload hides nothing.
    using HeadBase = TBDSComHead;
    static constexpr uint32_t kByteOrder = Order;
    static constexpr int kPlainHeadSize = 16;

    TBDSComHead() { TBDSComHead::Reset(); }
    virtual ~TBDSComHead() = default;

    virtual void Reset()
    {
        m_nVersion1 = V1;
        m_nVersion2 = V2;
        m_nOffset = 0;
        m_nSize = 0;
    }

    // Whether the record's first word is below 2. The file position is kept.
    // Fewer than 4 bytes are not judged here (1): reading the head then fails.
    virtual int IsSupport(FILE* file)
    {
        return BDSComHeadVersionSupported(file, Order);
    }

    virtual int IsSupport(const uint8_t* buf, int len)
    {
        return BDSComHeadVersionSupported(buf, len, Order);
    }

    virtual int GetHeadSize() { return kPlainHeadSize; }

    // Writes the 16 bytes; the buffer holds at least GetHeadSize() bytes.
    // Returns the bytes written.
    virtual int Write(const char* base, uint8_t* buf)
    {
        (void)base;
        m_nVersion1 = V1;
        m_nVersion2 = V2;
        int32_t flag = GetByteOrderFlag(Order);
        SysBufWriteU32(flag, m_nVersion1, buf);
        SysBufWriteU32(flag, m_nVersion2, buf + 4);
        SysBufWriteU32(flag, m_nOffset, buf + 8);
        SysBufWriteU32(flag, m_nSize, buf + 12);
        return kPlainHeadSize;
    }

    // Builds the whole head (extended part included) in memory and writes it
    // in one write. Returns the bytes written, -1 when the file took fewer.
    virtual int Write(const char* base, FILE* file)
    {
        return BDSComHeadWriteFile(*this, base, file);
    }

    // Returns the bytes read (16), -1 when fewer than 16 are available.
    virtual int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        if (buf == nullptr || len < kPlainHeadSize) {
            return -1;
        }
        int32_t flag = GetByteOrderFlag(Order);
        m_nVersion1 = SysBufReadU32(buf, flag);
        m_nVersion2 = SysBufReadU32(buf + 4, flag);
        m_nOffset = SysBufReadU32(buf + 8, flag);
        m_nSize = SysBufReadU32(buf + 12, flag);
        return kPlainHeadSize;
    }

    // Reads GetHeadSize() bytes (the extended part included) and parses them
    // with the buffer form. The bytes read, or -1 when fewer are there.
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
        m_nOffset = static_cast<uint32_t>(GetHeadSize());
        m_nSize = static_cast<uint32_t>(size);
    }

    uint32_t GetVersion1() const { return m_nVersion1; }
    uint32_t GetVersion2() const { return m_nVersion2; }
    uint32_t GetBaseInfoOffset() const { return m_nOffset; }
    uint32_t GetBaseInfoSize() const { return m_nSize; }

protected:
    uint32_t m_nVersion1 = V1;
    uint32_t m_nVersion2 = V2;
    uint32_t m_nOffset = 0;
    uint32_t m_nSize = 0;
};

} // namespace Obd2Core
