#pragma once
// Writes a default-user pack: the record store's head (format version 1,
// little-endian), u32 count, then per file u32 size, 256-byte name relative to
// the folder it is extracted into, and the bytes. Extraction gives every file
// its ".crc" and ".sto" companions, so those are never packed.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack_writer/CLogicPackWriter.h"

namespace kv_pack {

class CDefUserPackWriter {
public:
    void AddFile(const tagPackEntry& entry) { m_files.push_back(entry); }
    // Every file below the folder (ending in '/') except safe-file companions,
    // named relative to it, in name order. 0, -1 when a file cannot be read.
    int AddFolder(const std::string& folder);
    int GetCount() const { return static_cast<int>(m_files.size()); }

    std::vector<uint8_t> Build() const;

private:
    std::vector<tagPackEntry> m_files;
};

} // namespace kv_pack
