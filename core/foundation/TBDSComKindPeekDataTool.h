#pragma once
// Reads only the kind word (offset 8) of a unit file or unit buffer, without
// testing the version. 0 stands for "no kind".

#include <cstdint>
#include <cstdio>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <class UnitHead, int Safe>
class TBDSComKindPeekDataTool {
public:
    // Safe mode checks the file first; 0 when the check or the open fails.
    static uint32_t GetKind(const char* path)
    {
        if (path == nullptr || path[0] == 0) {
            return 0;
        }
        if (Safe != 0 && SysSafeFileCheck(path, 1) != 1) {
            return 0;
        }
        FILE* file = SysFOpen(path, "rb");
        if (file == nullptr) {
            return 0;
        }
        uint32_t kind = GetKind(file);
        SysFClose(file);
        return kind;
    }

    // In the head's byte order; the file position is kept.
    static uint32_t GetKind(FILE* file)
    {
        return BDSComHeadPeekKind(file, UnitHead::kByteOrder);
    }

    // The sync form: little-endian. 0 when fewer than 12 bytes are given.
    static uint32_t GetKind(const uint8_t* buf, int len)
    {
        if (buf == nullptr || len < 12) {
            return 0;
        }
        return SysBufReadU32(buf + 8, 0);
    }
};

} // namespace Obd2Core
