#pragma once
// The head of a unit file: the unit head followed by 516 bytes
//   u32 unit attribute (UnitAttrEnum)
//   sample picture name, 128 UTF-16 units, zero-padded
//   file name of the sample picture, 256 narrow bytes, zero-padded: only the
//   part of the picture's path behind its last '/' or '\'
// The picture's path is rebuilt on reading as the base folder followed by the
// stored name.

#include <cstdint>
#include <cstring>

#include "core/foundation/TBDSComUnitHead.h"

namespace Obd2Core {

template <class Info, uint32_t V1, uint32_t V2, uint32_t Order>
class TBDSComUnitHeadWithPicAttr : public TBDSComUnitHead<Info, V1, V2, Order> {
    using Base = TBDSComUnitHead<Info, V1, V2, Order>;

public:
    static constexpr int kPicNameUnits = 128;
    static constexpr int kPicFileBytes = 256;
    static constexpr int kPicPartSize = 4 + 2 * kPicNameUnits + kPicFileBytes;
    static_assert(kPicPartSize == 516, "the picture part of a unit file head is 516 bytes");

    TBDSComUnitHeadWithPicAttr() { TBDSComUnitHeadWithPicAttr::Reset(); }

    void Reset() override
    {
        Base::Reset();
        m_nAttr = 0;
        std::memset(m_szPicName, 0, sizeof(m_szPicName));
        std::memset(m_szPicFile, 0, sizeof(m_szPicFile));
    }

    int GetHeadSize() override { return Base::GetHeadSize() + kPicPartSize; }

    using Base::Read;
    using Base::Write;

    int Write(const char* base, uint8_t* buf) override
    {
        (void)base;
        int32_t flag = GetByteOrderFlag(Order);
        uint8_t* p = buf + this->WriteUnitPart(buf);
        SysBufWriteU32(flag, m_nAttr, p);
        SysBufWriteU16Array(flag, m_szPicName, kPicNameUnits, p + 4);
        std::memcpy(p + 4 + 2 * kPicNameUnits, m_szPicFile, kPicFileBytes);
        p += kPicPartSize;
        return static_cast<int>(p - buf);
    }

    int Read(const char* base, const uint8_t* buf, int len) override
    {
        (void)base;
        int unit = this->ReadUnitPart(buf, len);
        if (unit < 0 || len - unit < kPicPartSize) {
            return -1;
        }
        int32_t flag = GetByteOrderFlag(Order);
        const uint8_t* p = buf + unit;
        m_nAttr = SysBufReadU32(p, flag);
        SysBufReadU16Array(p + 4, m_szPicName, kPicNameUnits, flag);
        std::memcpy(m_szPicFile, p + 4 + 2 * kPicNameUnits, kPicFileBytes);
        // The stored fields may be full; keep them terminated.
        m_szPicName[kPicNameUnits - 1] = 0;
        m_szPicFile[kPicFileBytes - 1] = 0;
        return unit + kPicPartSize;
    }

    // Common part, picture name, file-name part of the picture path, attribute.
    int FromItem(const char* base, const Info& info) override
    {
        Base::FromItem(base, info);
        std::memset(m_szPicName, 0, sizeof(m_szPicName));
        info.GetSamplePicName(m_szPicName);
        m_szPicName[kPicNameUnits - 1] = 0;
        char path[SYS_MAX_PATH];
        std::memset(path, 0, sizeof(path));
        info.GetSamplePicFilePath(path);
        path[SYS_MAX_PATH - 1] = 0;
        std::memset(m_szPicFile, 0, sizeof(m_szPicFile));
        const char* name = path;
        for (const char* c = path; *c != 0; ++c) {
            if (*c == '/' || *c == '\\') {
                name = c + 1;
            }
        }
        SysStrCpy(m_szPicFile, kPicFileBytes, name);
        m_nAttr = info.GetAttr();
        return 0;
    }

    // Common part, picture name, picture path (only when a file name is
    // stored), attribute.
    int ToItem(const char* base, Info& info) override
    {
        if (Base::ToItem(base, info) < 0) {
            return -1;  // damaged: nothing of it reaches the info
        }
        info.SetSamplePicName(m_szPicName);
        if (m_szPicFile[0] != 0 && IsPlainFileName(m_szPicFile)) {
            char path[SYS_MAX_PATH];
            std::memset(path, 0, sizeof(path));
            SysStrCpy(path, SYS_MAX_PATH, base != nullptr ? base : "");
            SysStrCat(path, SYS_MAX_PATH, m_szPicFile);
            info.SetSamplePicFilePath(path);
        }
        info.SetAttr(m_nAttr);
        return 0;
    }

    uint32_t GetAttrField() const { return m_nAttr; }
    const char16_t* GetPicNameField() const { return m_szPicName; }
    const char* GetPicFileField() const { return m_szPicFile; }

protected:
    int ExtraSize() override { return kPicPartSize; }

    // A stored picture name must stay inside the unit folder: no separator,
    // not "." or "..". Anything else is ignored as if no name were stored.
    static bool IsPlainFileName(const char* name)
    {
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            return false;
        }
        for (const char* c = name; *c != 0; ++c) {
            if (*c == '/' || *c == '\\') {
                return false;
            }
        }
        return true;
    }

    uint32_t m_nAttr = 0;
    char16_t m_szPicName[kPicNameUnits] = {};
    char m_szPicFile[kPicFileBytes] = {};
};

} // namespace Obd2Core
