#pragma once
// Base info of the data pack "logic_pack.db" (every number little-endian):
//   u32 pack version
//   embedded file 1 (core configuration), 2 (default-user pack),
//   3 (vehicle-type catalogue)
//   six lists: u32 count, then count embedded files
// Embedded file: 256-byte name (narrow, NUL-padded), u32 size, size bytes.
//
// Reading extracts: each entry goes to base + name; a target that can be
// opened for reading is kept and its bytes are skipped, a missing one is
// created and filled through one 131,072-byte buffer. Every count and size is
// checked against the bytes left before it is used, and a name that would
// leave the base folder makes the pack inconsistent: Read answers -1 and the
// record store's tool refuses the record.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "online/core/device/COLPackDataInfo.h"

class COLPackDataInfoBDBaseInfo {
public:
    static constexpr int kEntryHeadSize = 260;
    static constexpr int kCopyBufferSize = 131072;

    COLPackDataInfoBDBaseInfo() { Clear(); }

    void Clear();
    // The bytes consumed, or -1 for a truncated or inconsistent pack.
    int Read(const char* base, const uint8_t* buf, int len);
    int Read(const char* base, FILE* file, int len);
    int ToItem(const char* base, COLPackDataInfo& item);

private:
    // One parser over the pack's bytes, in memory or streamed from the file.
    template <class Source>
    int ReadFrom(const char* base, Source& src);
    template <class Source>
    int ReadEntry(const char* base, Source& src, tagOLFilePath_t& out);

    uint32_t m_uiVersion;
    tagOLFilePath_t m_files[3];
    std::vector<tagOLFilePath_t> m_lists[COLPackDataInfo::LIST_COUNT];
    int m_nUnwritten;
};
