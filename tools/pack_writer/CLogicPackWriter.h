#pragma once
// Writes the application's data pack "logic_pack.db": the record store's head
// (format version 1, little-endian), then the pack version, the three named
// files (core configuration, default-user pack, vehicle-type catalogue) and six
// file lists (1 and 2 beside the configuration, then skin, meter-board,
// diagnosis and warning unit packs). Each embedded file is a 256-byte name,
// its u32 size and its bytes. The program itself only reads packs.
#include <cstdint>
#include <string>
#include <vector>

namespace kv_pack {

struct tagPackEntry {
    std::string name;           // up to 256 bytes, written NUL-padded
    std::vector<uint8_t> data;
};

class CLogicPackWriter {
public:
    enum { LIST_1 = 0, LIST_2, LIST_SKIN, LIST_VIUNIT, LIST_DIAG, LIST_WARN, LIST_COUNT };

    void SetVersion(uint32_t version) { m_uiVersion = version; }
    void SetConfig(const tagPackEntry& entry) { m_files[0] = entry; }
    void SetDefUser(const tagPackEntry& entry) { m_files[1] = entry; }
    void SetCatalogue(const tagPackEntry& entry) { m_files[2] = entry; }
    // 0; -4 for a list outside 0..5.
    int AddListEntry(int list, const tagPackEntry& entry);

    std::vector<uint8_t> Build() const;
    // 0, -1 when the file cannot be written whole.
    int WriteFile(const std::string& path) const;

private:
    uint32_t m_uiVersion = 1;
    tagPackEntry m_files[3];
    std::vector<tagPackEntry> m_lists[LIST_COUNT];
};

// Little-endian helpers shared by the writers.
void PutU32(std::vector<uint8_t>& out, uint32_t value);
void PutName(std::vector<uint8_t>& out, const std::string& name, size_t size);
// The 16-byte record head: format version, 1, offset 16, base-info length.
std::vector<uint8_t> WithHead(const std::vector<uint8_t>& body, uint32_t formatVersion = 1);
int WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The block-compressed form the virtual file layer reads like a plain file
// (head, block table, LZO1X blocks of 256 KB content each, little-endian).
std::vector<uint8_t> BlockCompressed(const std::vector<uint8_t>& content);
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

} // namespace kv_pack
