#pragma once
// File forms shared by the record heads of the binary record store
// (TBDSComHead, TBDSComHeadSimple, TBDSComUnitHead) and the kind peek tool.
// The head classes keep their own buffer forms; these helpers move a whole
// head between a file and a buffer in one read or write, judge the version
// word every versioned head starts with, and peek at a unit head's kind.

#include <cstdint>
#include <cstdio>

#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Builds the whole head (GetHeadSize() bytes, extended part included) with the
// head's buffer Write and writes it in one write. The bytes written, or -1 when
// the file took fewer.
template <class Head>
int BDSComHeadWriteFile(Head& head, const char* base, FILE* file)
{
    int size = head.GetHeadSize();
    uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(size)));
    if (buf == nullptr) {
        return -1;
    }
    int n = head.Write(base, buf);
    int ret = (n == size && SysFWrite(buf, n, file) == n) ? n : -1;
    SysFree(buf);
    return ret;
}

// Reads GetHeadSize() bytes in one read and parses them with the head's buffer
// Read. Its result, or -1 when fewer bytes are there.
template <class Head>
int BDSComHeadReadFile(Head& head, const char* base, FILE* file)
{
    int size = head.GetHeadSize();
    uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(size)));
    if (buf == nullptr || file == nullptr) {
        SysFree(buf);
        return -1;
    }
    int ret = -1;
    if (SysFRead(buf, size, file) == size) {
        ret = head.Read(base, buf, size);
    }
    SysFree(buf);
    return ret;
}

// Whether the version word 1 at the start of a versioned head is below 2.
// Fewer than 4 bytes are not judged here (1): reading the head then fails.
inline int BDSComHeadVersionSupported(const uint8_t* buf, int len, uint32_t order)
{
    if (buf == nullptr || len < 4) {
        return 1;
    }
    return SysBufReadU32(buf, GetByteOrderFlag(order)) < 2 ? 1 : 0;
}

// The same test on the next 4 bytes of a file; the file position is kept.
// 0 for no file.
inline int BDSComHeadVersionSupported(FILE* file, uint32_t order)
{
    if (file == nullptr) {
        return 0;
    }
    int32_t pos = SysFTell(file);
    uint8_t word[4] = {0, 0, 0, 0};
    int32_t got = SysFRead(word, 4, file);
    SysFSeek(file, pos, 0);
    return BDSComHeadVersionSupported(word, got == 4 ? 4 : 0, order);
}

// The kind word at offset 8 of a unit head, from the next 12 bytes of a file
// in the given byte order; the file position is kept. 0 for no file or when
// fewer bytes are there.
inline uint32_t BDSComHeadPeekKind(FILE* file, uint32_t order)
{
    if (file == nullptr) {
        return 0;
    }
    int32_t pos = SysFTell(file);
    uint8_t buf[12] = {};
    int32_t got = SysFRead(buf, 12, file);
    SysFSeek(file, pos, 0);
    if (got != 12) {
        return 0;
    }
    return SysBufReadU32(buf + 8, GetByteOrderFlag(order));
}

} // namespace Obd2Core
