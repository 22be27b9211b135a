#pragma once
// The default-user pack: a list of files that is extracted into a folder when it is
// read. It gives the built-in default account its initial core files.
//
// Record: the plain 16-byte versioned head (little-endian), then the body
// (CDefUserInfoBDBaseInfo): u32 count, then count entries of
// {u32 size; 256-byte name relative to the destination folder; size bytes}.

#include <cstdint>

#include "core/foundation/TStructContainer.h"

namespace Obd2Core {

class CDefUserInfo {
public:
    struct tagItem_t {
        char path[512];  // path of the extracted file
        uint32_t size;
    };

    CDefUserInfo() = default;

    // Reads the pack file and extracts every entry under destFolder (ending in a
    // separator), each file with its ".crc" and ".sto" companions; existing files are
    // overwritten. 0; -9 the pack cannot be opened; -20 a version the program does not
    // know; -1 a truncated or damaged pack, or an entry whose name would leave the
    // folder or not fit (that entry is skipped, the others are extracted).
    int ReadFile(const char* packPath, const char* destFolder);
    // The same on a pack in memory of len bytes.
    int ReadMemory(const uint8_t* record, int len, const char* destFolder);

    int GetCount() const { return m_items.GetCount(); }
    const tagItem_t* GetItem(int index) const { return m_items.GetItemPtrByIdx(index); }
    void AppendItem(const char* path, uint32_t size);
    void Clear() { m_items.Clear(); }

private:
    TStructNoKeyContainer<tagItem_t> m_items;
};

} // namespace Obd2Core
