#pragma once
// The head of a unit record: the common unit information (196 + 2n + 2m bytes,
// n and m the stored lengths of title and description):
//   0 u32 version word 1 (1; 2 or more is refused)   4 u32 version word 2 (1;
//   another is refused)   8 u32 unit kind (refused when it is not the kind of
//   the unit reading it)   12 uuid      28 parent uuid
//  44 u32 version        48 u32 parent version        52 u32 vehicle type
//  56 u16 n, 2n title    58+2n u16 m, 2m description
//  60+2n+2m 32 reserved u32 (zero)
// 188+2n+2m u32 size of the base info   192+2n+2m u32 offset of the base info
// Note the size comes before the offset here, the reverse of TBDSComHead.
//
// Info is the unit's info class (derived from CUnitComInfo); the head uses
// its common accessors only.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <class Info, uint32_t V1, uint32_t V2, uint32_t Order>
class TBDSComUnitHead {
public:
    // Derived heads inherit this name; the data tool calls through it.
    using HeadBase = TBDSComUnitHead;
    static constexpr uint32_t kByteOrder = Order;
    static constexpr int kTitleUnits = 64;
    static constexpr int kDescUnits = 512;
    static constexpr int kReservedWords = 32;
    static constexpr int kFixedSize = 196; // without the two texts
    static_assert(12 + 2 * sizeof(_taguuid_t) + 3 * 4 + 2 + 2 + 4 * kReservedWords + 8 == kFixedSize,
                  "the unit head is 196 bytes plus its texts");

    TBDSComUnitHead() { TBDSComUnitHead::Reset(); }
    virtual ~TBDSComUnitHead() = default;

    virtual void Reset()
    {
        m_nVersion1 = V1;
        m_nVersion2 = V2;
        m_nKind = 0;
        std::memset(&m_uuid, 0, sizeof(m_uuid));
        std::memset(&m_parentUuid, 0, sizeof(m_parentUuid));
        m_nVersion = 0;
        m_nParentVersion = 0;
        m_nVehicleType = 0;
        std::memset(m_szTitle, 0, sizeof(m_szTitle));
        std::memset(m_szDesc, 0, sizeof(m_szDesc));
        std::memset(m_nReserved, 0, sizeof(m_nReserved));
        m_nSize = 0;
        m_nOffset = 0;
    }

    // First word below 2, in the head's byte order; the file position is kept.
    virtual int IsSupport(FILE* file)
    {
        return BDSComHeadVersionSupported(file, Order);
    }

    virtual int IsSupport(const uint8_t* buf, int len)
    {
        return BDSComHeadVersionSupported(buf, len, Order);
    }

    // The kind word at offset 8; the file position is kept. 0 when short.
    uint32_t GetKind(FILE* file)
    {
        return BDSComHeadPeekKind(file, Order);
    }

    // Size of the head with the texts in memory.
    virtual int GetHeadSize() { return kFixedSize + 2 * TitleLen() + 2 * DescLen(); }

    virtual void SetBaseInfo(int size)
    {
        m_nSize = static_cast<uint32_t>(size);
        m_nOffset = static_cast<uint32_t>(GetHeadSize());
    }

    // The buffer holds GetHeadSize() bytes; returns the bytes written.
    virtual int Write(const char* base, uint8_t* buf)
    {
        (void)base;
        return WriteUnitPart(buf);
    }

    // Builds the head in memory and writes it at once; -1 when the file took
    // fewer bytes.
    virtual int Write(const char* base, FILE* file)
    {
        return BDSComHeadWriteFile(*this, base, file);
    }

    // Parses the head from len bytes; returns the stored head size (every
    // stored text unit counted), or -1 when the bytes end early.
    virtual int Read(const char* base, const uint8_t* buf, int len)
    {
        (void)base;
        return ReadUnitPart(buf, len);
    }

    // Reads the head piece by piece (the text counts tell how much follows)
    // and parses it; -1 when the file ends early.
    virtual int Read(const char* base, FILE* file)
    {
        if (file == nullptr) {
            return -1;
        }
        int32_t start = SysFTell(file);
        uint8_t fixed[60] = {};
        if (SysFRead(fixed, 58, file) != 58) {
            return -1;
        }
        int32_t flag = GetByteOrderFlag(Order);
        int n = SysBufReadU16(fixed + 56, flag);
        if (SysFSeek(file, 2 * n, 1) != 0 || SysFRead(fixed + 58, 2, file) != 2) {
            return -1;
        }
        int m = SysBufReadU16(fixed + 58, flag);
        int total = kFixedSize + 2 * n + 2 * m + ExtraSize();
        uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(total)));
        if (buf == nullptr) {
            return -1;
        }
        int ret = -1;
        if (SysFSeek(file, start, 0) == 0 && SysFRead(buf, total, file) == total) {
            ret = Read(base, buf, total);
        }
        SysFree(buf);
        return ret;
    }

    // The common part of the info: kind, uuid, parent uuid, version, parent
    // version, vehicle type, title and description.
    virtual int FromItem(const char* base, const Info& info)
    {
        (void)base;
        m_nKind = static_cast<uint32_t>(info.GetKind());
        m_uuid = *info.GetUuid();
        m_parentUuid = *info.GetParentUuid();
        m_nVersion = info.GetVersion();
        m_nParentVersion = info.GetParentVersion();
        m_nVehicleType = info.GetVehicleType();
        std::memset(m_szTitle, 0, sizeof(m_szTitle));
        std::memset(m_szDesc, 0, sizeof(m_szDesc));
        info.GetTitle(m_szTitle);
        info.GetDesc(m_szDesc);
        m_szTitle[kTitleUnits - 1] = 0;
        m_szDesc[kDescUnits - 1] = 0;
        return 0;
    }

    // Fills the common part of the info; the info's kind is left alone. A
    // head naming another kind than the info's (the kind its controller made
    // it as), or a second version word other than the one written, is
    // damaged - the check value does not see every flipped byte: -1, and
    // nothing reaches the info, so a safe read takes the backup.
    virtual int ToItem(const char* base, Info& info)
    {
        (void)base;
        if (!HeadFits(info)) {
            return -1;
        }
        info.SetUuid(m_uuid);
        info.SetParentUuid(m_parentUuid);
        info.SetVersion(m_nVersion);
        info.SetParentVersion(m_nParentVersion);
        info.SetVehicleType(m_nVehicleType);
        info.SetTitle(m_szTitle);
        info.SetDesc(m_szDesc);
        return 0;
    }

    uint32_t GetVersion1() const { return m_nVersion1; }
    uint32_t GetVersion2() const { return m_nVersion2; }
    uint32_t GetKindWord() const { return m_nKind; }
    const _taguuid_t& GetUuidField() const { return m_uuid; }
    const char16_t* GetTitleField() const { return m_szTitle; }
    const char16_t* GetDescField() const { return m_szDesc; }
    uint32_t GetBaseInfoOffset() const { return m_nOffset; }
    uint32_t GetBaseInfoSize() const { return m_nSize; }

protected:
    // The words a unit's read checks before anything reaches the info; an
    // info of kind 0 (not made by a controller) takes any kind.
    bool HeadFits(const Info& info) const
    {
        const uint32_t kind = static_cast<uint32_t>(info.GetKind());
        return m_nVersion2 == V2 && (kind == 0 || m_nKind == kind);
    }

    // Bytes that a derived head appends behind the unit part.
    virtual int ExtraSize() { return 0; }

    int TitleLen() const { return BoundedLen(m_szTitle, kTitleUnits - 1); }
    int DescLen() const { return BoundedLen(m_szDesc, kDescUnits - 1); }

    static int BoundedLen(const char16_t* s, int max)
    {
        int n = 0;
        while (n < max && s[n] != 0) {
            ++n;
        }
        return n;
    }

    int UnitPartSize() const { return kFixedSize + 2 * TitleLen() + 2 * DescLen(); }

    // Writes the unit part; returns its size.
    int WriteUnitPart(uint8_t* buf)
    {
        m_nVersion1 = V1;
        m_nVersion2 = V2;
        int32_t flag = GetByteOrderFlag(Order);
        int n = TitleLen();
        int m = DescLen();
        uint8_t* p = buf;
        SysBufWriteU32(flag, m_nVersion1, p);
        SysBufWriteU32(flag, m_nVersion2, p + 4);
        SysBufWriteU32(flag, m_nKind, p + 8);
        SysBufWriteUuid(flag, &m_uuid, p + 12);
        SysBufWriteUuid(flag, &m_parentUuid, p + 28);
        SysBufWriteU32(flag, m_nVersion, p + 44);
        SysBufWriteU32(flag, m_nParentVersion, p + 48);
        SysBufWriteU32(flag, m_nVehicleType, p + 52);
        p += 56;
        SysBufWriteU16(flag, static_cast<uint16_t>(n), p);
        SysBufWriteU16Array(flag, m_szTitle, n, p + 2);
        p += 2 + 2 * n;
        SysBufWriteU16(flag, static_cast<uint16_t>(m), p);
        SysBufWriteU16Array(flag, m_szDesc, m, p + 2);
        p += 2 + 2 * m;
        for (int i = 0; i < kReservedWords; ++i) {
            SysBufWriteU32(flag, m_nReserved[i], p + 4 * i);
        }
        p += 4 * kReservedWords;
        SysBufWriteU32(flag, m_nSize, p);
        SysBufWriteU32(flag, m_nOffset, p + 4);
        p += 8;
        return static_cast<int>(p - buf);
    }

    // Parses the unit part from len bytes. Texts longer than their fields
    // keep their first 63 / 511 units; the rest is skipped. Returns the
    // stored size, or -1 when the bytes end before the unit part does.
    int ReadUnitPart(const uint8_t* buf, int len)
    {
        if (buf == nullptr || len < 58) {
            return -1;
        }
        int32_t flag = GetByteOrderFlag(Order);
        int n = SysBufReadU16(buf + 56, flag);
        if (len < 60 + 2 * n) {
            return -1;
        }
        int m = SysBufReadU16(buf + 58 + 2 * n, flag);
        int total = kFixedSize + 2 * n + 2 * m;
        if (len < total) {
            return -1;
        }
        Reset();
        m_nVersion1 = SysBufReadU32(buf, flag);
        m_nVersion2 = SysBufReadU32(buf + 4, flag);
        m_nKind = SysBufReadU32(buf + 8, flag);
        m_uuid = SysBufReadUuid(buf + 12, flag);
        m_parentUuid = SysBufReadUuid(buf + 28, flag);
        m_nVersion = SysBufReadU32(buf + 44, flag);
        m_nParentVersion = SysBufReadU32(buf + 48, flag);
        m_nVehicleType = SysBufReadU32(buf + 52, flag);
        const uint8_t* p = buf + 58;
        SysBufReadU16Array(p, m_szTitle, n < kTitleUnits - 1 ? n : kTitleUnits - 1, flag);
        p += 2 * n + 2;
        SysBufReadU16Array(p, m_szDesc, m < kDescUnits - 1 ? m : kDescUnits - 1, flag);
        p += 2 * m;
        for (int i = 0; i < kReservedWords; ++i) {
            m_nReserved[i] = SysBufReadU32(p + 4 * i, flag);
        }
        p += 4 * kReservedWords;
        m_nSize = SysBufReadU32(p, flag);
        m_nOffset = SysBufReadU32(p + 4, flag);
        return total;
    }

    uint32_t m_nVersion1 = V1;
    uint32_t m_nVersion2 = V2;
    uint32_t m_nKind = 0;
    _taguuid_t m_uuid{};
    _taguuid_t m_parentUuid{};
    uint32_t m_nVersion = 0;
    uint32_t m_nParentVersion = 0;
    uint32_t m_nVehicleType = 0;
    char16_t m_szTitle[kTitleUnits] = {};
    char16_t m_szDesc[kDescUnits] = {};
    uint32_t m_nReserved[kReservedWords] = {};
    uint32_t m_nSize = 0;
    uint32_t m_nOffset = 0;
};

} // namespace Obd2Core
