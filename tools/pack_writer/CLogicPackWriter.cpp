/*
 * Builds the data pack in memory and supplies the byte-level helpers the writers share. Build puts
 * the version, the three named files and the six lists into one body, and WithHead sets the record
 * head before it. WriteFile sends that result to disk. BlockCompressed stands apart: it turns one
 * file's content into a block-compressed form that can then be embedded as an entry's data.
 */
#include "tools/pack_writer/CLogicPackWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "systemlib/system/systemapi.h"

namespace kv_pack {

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Shifting, not copying memory, keeps the order independent of the host: 0x00040000 gives
        // 00 00 04 00.
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutName(std::vector<uint8_t>& out, const std::string& name, size_t size)
{
    const size_t at = out.size();
    out.resize(at + size, 0);
    // The field is zero-filled first, so a shorter name ends in NULs; one of exactly the field's
    // size has no terminator, and a longer one is cut.
    std::memcpy(out.data() + at, name.data(), name.size() < size ? name.size() : size);
}

std::vector<uint8_t> WithHead(const std::vector<uint8_t>& body, uint32_t formatVersion)
{
    std::vector<uint8_t> out;
    out.reserve(16 + body.size());
    PutU32(out, formatVersion);
    PutU32(out, 1);
    PutU32(out, 16);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

int WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // The result is not looked at here: if the folder is missing, the open below fails and the
        // final stream test reports it.
        std::filesystem::create_directories(parent, ec);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, so a failed open, write or last flush all give -1.
    return out ? 0 : -1;
}

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return -1;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

std::vector<uint8_t> BlockCompressed(const std::vector<uint8_t>& content)
{
    static const char kMagic[] = "CompressByQuimbrest";
    constexpr size_t kBlock = 262144;
    // Rounds up: 262144 bytes make one block, 262145 make two, and empty content makes none,
    // leaving just the head.
    const size_t count = (content.size() + kBlock - 1) / kBlock;
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t k = 0; k < count; ++k) {
        const size_t len = std::min(kBlock, content.size() - k * kBlock);
        // Sized for the worst case, since incompressible data can grow; cut to the real length
        // afterwards.
        std::vector<uint8_t> packed(SysCompressBound(static_cast<uint32_t>(len)));
        uint32_t packedLen = 0;
        SysCompress(content.data() + k * kBlock, static_cast<uint32_t>(len), packed.data(), &packedLen);
        packed.resize(packedLen);
        blocks.push_back(std::move(packed));
    }
    std::vector<uint8_t> out(33, 0);
    std::memcpy(out.data(), kMagic, sizeof(kMagic) - 1);
    out[32] = 0;  // little-endian numbers
    PutU32(out, static_cast<uint32_t>(content.size()));
    PutU32(out, static_cast<uint32_t>(count));
    // Offsets count from the start of the output. The head takes 33 + 4 + 4 = 41 bytes and each
    // table row 8, so with two blocks the first starts at 57.
    uint32_t offset = static_cast<uint32_t>(out.size() + 8 * count);
    for (const auto& block : blocks) {
        PutU32(out, offset);
        PutU32(out, static_cast<uint32_t>(block.size()));
        offset += static_cast<uint32_t>(block.size());
    }
    for (const auto& block : blocks) {
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

namespace {

void PutEntry(std::vector<uint8_t>& out, const tagPackEntry& entry)
{
    PutName(out, entry.name, 256);
    PutU32(out, static_cast<uint32_t>(entry.data.size()));
    out.insert(out.end(), entry.data.begin(), entry.data.end());
}

} // namespace

int CLogicPackWriter::AddListEntry(int list, const tagPackEntry& entry)
{
    if (list < 0 || list >= LIST_COUNT) {
        return -4;
    }
    m_lists[list].push_back(entry);
    return 0;
}

std::vector<uint8_t> CLogicPackWriter::Build() const
{
    std::vector<uint8_t> body;
    PutU32(body, m_uiVersion);
    // These three have no count before them, so an entry that was not set still takes its place,
    // with an empty name and size 0.
    for (const tagPackEntry& file : m_files) {
        PutEntry(body, file);
    }
    for (const auto& list : m_lists) {
        PutU32(body, static_cast<uint32_t>(list.size()));
        for (const tagPackEntry& entry : list) {
            PutEntry(body, entry);
        }
    }
    return WithHead(body);
}

int CLogicPackWriter::WriteFile(const std::string& path) const
{
    return WriteWholeFile(path, Build());
}

} // namespace kv_pack
