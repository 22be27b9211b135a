// Data packs: chunking, both descriptor forms, and refusal of damaged packs.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/foundation/DataPack.h"
#include "tests/core/foundation/UnitTestKind.h"

namespace UnitsTest {
namespace {

// The seed is fixed, so a given size yields the same bytes on each call and failures can be
// repeated. The multiplication wraps modulo 2^32, which is well defined for unsigned values.
std::vector<uint8_t> MakeBlob(int size)
{
    std::vector<uint8_t> blob(size);
    uint32_t x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Partly repetitive so that LZO has something to do, partly noise.
        blob[i] = (i % 7 == 0) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i / 13);
    }
    return blob;
}

uint32_t U32(const std::vector<uint8_t>& rec, size_t at)
{
    // Little-endian read. The top byte is cast first because a uint8_t promotes to int, where a
    // shift by 24 could reach the sign bit. The caller must make sure that four bytes exist at
    // this offset.
    return rec[at] | (rec[at + 1] << 8) | (rec[at + 2] << 16) | (static_cast<uint32_t>(rec[at + 3]) << 24);
}

// Inverse of U32: 0x20001 is stored as 01 00 02 00.
void PutU32(std::vector<uint8_t>& rec, size_t at, uint32_t v)
{
    rec[at] = v & 0xFF;
    rec[at + 1] = (v >> 8) & 0xFF;
    rec[at + 2] = (v >> 16) & 0xFF;
    rec[at + 3] = (v >> 24) & 0xFF;
}

std::vector<uint8_t> PackToMemory(const std::vector<uint8_t>& blob)
{
    tagDataPack_t pack;
    // Zeroing leaves isFile at 0, which selects the memory form.
    std::memset(&pack, 0, sizeof(pack));
    EXPECT_EQ(PackDataPack(blob.data(), static_cast<int>(blob.size()), &pack), 0);
    // The bytes are copied out before FreeDataPack gives up the buffer that PackDataPack filled
    // in.
    std::vector<uint8_t> rec(pack.mem.data, pack.mem.data + pack.mem.size);
    FreeDataPack(&pack);
    return rec;
}

// rec is taken by value, so the caller's record stays as it was. The descriptor only borrows the
// vector's storage and is therefore not passed to FreeDataPack.
int UnpackMemory(std::vector<uint8_t> rec, std::vector<uint8_t>* out)
{
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    pack.mem.size = static_cast<int>(rec.size());
    pack.mem.data = rec.data();
    uint8_t* data = nullptr;
    int size = -1;
    int result = UnpackDataPack(&pack, &data, &size);
    if (result == 0 && out != nullptr) {
        out->assign(data, data + size);
    }
    // The unpacked array belongs to the caller. After a failure that left the pointer null,
    // delete[] does nothing.
    delete[] data;
    return result;
}

class DataPackTest : public UnitsFixture {};

TEST_F(DataPackTest, RoundTripsInFileAndMemoryWithTheFixedChunking)
{
    // Sizes lie around the chunk limit of 0x20000 bytes. Up to that limit there is one chunk and
    // flag 0; a single byte more gives two chunks, the last with raw size 1, and flag 1. An empty
    // blob still has one chunk, of raw size 0.
    struct Case {
        int size;
        uint32_t flags;
        uint32_t chunks;
        uint32_t lastRaw;
    } cases[] = {
        {0, 0, 1, 0},
        {1, 0, 1, 1},
        {0x1FFFF, 0, 1, 0x1FFFF},
        {0x20000, 0, 1, 0x20000},
        {0x20001, 1, 2, 1},
        {0x40000, 1, 2, 0x20000},
        {0x60000, 1, 3, 0x20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::vector<uint8_t> blob = MakeBlob(c.size);

        const std::vector<uint8_t> rec = PackToMemory(blob);
        // 16 bytes of head plus the 12 bytes of flags, chunk count and chunk offset, without the
        // size tables.
        ASSERT_GE(rec.size(), 28u);
        EXPECT_EQ(U32(rec, 0), 1u);
        EXPECT_EQ(U32(rec, 4), 1u);
        EXPECT_EQ(U32(rec, 8), 16u);
        // The body size leaves out the 16-byte head.
        EXPECT_EQ(U32(rec, 12), rec.size() - 16);
        EXPECT_EQ(U32(rec, 16), c.flags);
        const uint32_t n = U32(rec, 20);
        EXPECT_EQ(n, c.chunks);
        uint32_t stored = 0;
        uint32_t raw = 0;
        for (uint32_t i = 0; i < n; ++i) {
            // Two tables of n entries follow the count: stored sizes from offset 24, then raw
            // sizes from 24 + 4n.
            stored += U32(rec, 24 + 4 * i);
            raw += U32(rec, 24 + 4 * n + 4 * i);
            if (i + 1 < n) {
                EXPECT_EQ(U32(rec, 24 + 4 * n + 4 * i), 0x20000u);
            }
        }
        EXPECT_EQ(U32(rec, 24 + 4 * n + 4 * (n - 1)), c.lastRaw);
        EXPECT_EQ(raw, static_cast<uint32_t>(c.size));
        // The chunk offset counts from the start of the body, not of the record. For two chunks it
        // is 12 + 16 = 28, which is byte 44 of the record.
        EXPECT_EQ(U32(rec, 24 + 8 * n), 12 + 8 * n);
        EXPECT_EQ(rec.size(), 16 + 12 + 8 * n + stored);

        std::vector<uint8_t> back;
        ASSERT_EQ(UnpackMemory(rec, &back), 0);
        EXPECT_EQ(back, blob);

        tagDataPack_t file;
        std::memset(&file, 0, sizeof(file));
        file.isFile = 1;
        std::snprintf(file.path, sizeof(file.path), "%spacks/p%d.db", m_dir.c_str(), c.size);
        ASSERT_EQ(PackDataPack(blob.data(), c.size, &file), 0);
        // The file form must hold exactly the same bytes as the memory form.
        EXPECT_EQ(ReadBytes(file.path), rec);
        EXPECT_FALSE(Exists(std::string(file.path) + ".crc"));
        uint8_t* data = nullptr;
        int size = -1;
        ASSERT_EQ(UnpackDataPack(&file, &data, &size), 0);
        ASSERT_EQ(size, c.size);
        // For size 0 the memcmp is skipped, since an empty vector's data() may be null.
        EXPECT_TRUE(size == 0 || std::memcmp(data, blob.data(), size) == 0);
        delete[] data;
    }
}

TEST_F(DataPackTest, RefusesNewerVersionsAndMissingFiles)
{
    std::vector<uint8_t> rec = PackToMemory(MakeBlob(100));
    // Offset 0 holds the format version; raising it to 2 gives -20, a result distinct from the -1
    // for damage and the -9 for a missing file.
    PutU32(rec, 0, 2);
    EXPECT_EQ(UnpackMemory(rec, nullptr), -20);

    tagDataPack_t file;
    std::memset(&file, 0, sizeof(file));
    file.isFile = 1;
    std::snprintf(file.path, sizeof(file.path), "%sv2.db", m_dir.c_str());
    WriteBytes(file.path, rec);
    uint8_t* data = nullptr;
    int size = 0;
    EXPECT_EQ(UnpackDataPack(&file, &data, &size), -20);
    std::snprintf(file.path, sizeof(file.path), "%smissing.db", m_dir.c_str());
    EXPECT_EQ(UnpackDataPack(&file, &data, &size), -9);
    EXPECT_EQ(data, nullptr);
}

// Packs arrive from the cloud: every size and offset is checked and LZO output is
// bounded, so a damaged pack gives -1 instead of reading or writing out of bounds.
TEST_F(DataPackTest, DamagedPacksAreRefused)
{
    const std::vector<uint8_t> small = PackToMemory(MakeBlob(1000));
    const std::vector<uint8_t> big = PackToMemory(MakeBlob(0x20001));  // two LZO chunks
    ASSERT_EQ(U32(big, 20), 2u);
    // With two chunks the stored sizes take offsets 24 to 31, so the raw sizes start at 32. In the
    // one-chunk pack, offset 32 is the chunk offset instead.
    const size_t bigRaw0 = 24 + 8;           // raw size of chunk 0
    const size_t bigStored1 = 24 + 4;        // stored size of chunk 1

    // Each row spoils one thing. A count of 0x10000000 would need tables of 0x80000000 bytes, more
    // than a signed 32-bit int can hold. A raw size of 0x10000 is half of what chunk 0 unpacks to,
    // and 2 is one more than chunk 1 yields.
    struct Case {
        const char* what;
        const std::vector<uint8_t>* base;
        size_t at;          // where to patch (SIZE_MAX: no patch)
        uint32_t value;
        size_t keep;        // bytes of the record kept (0: all)
    } cases[] = {
        {"cut inside the head", &small, SIZE_MAX, 0, 10},
        {"cut inside the chunk", &small, SIZE_MAX, 0, 500},
        {"body size past the end", &small, 12, 0x7FFFFFF0u, 0},
        {"body offset inside the head", &small, 8, 4, 0},
        {"huge chunk count", &small, 20, 0x10000000u, 0},
        {"chunk offset past the body", &small, 32, 0x7FFFFFFFu, 0},
        {"chunk offset inside the table", &small, 32, 4, 0},
        {"uncompressed stored size differs from raw", &small, 24, 999, 0},
        {"uncompressed chunk longer than the body", &small, 24, 5000, 0},
        {"compressed raw size above 128 KB", &big, bigRaw0, 0x20001, 0},
        {"compressed raw size smaller than its output", &big, bigRaw0, 0x10000, 0},
        {"compressed raw size larger than its output", &big, bigRaw0 + 4, 2, 0},
        {"compressed chunk cut short", &big, SIZE_MAX, 0, 0},
        {"stored size past the end", &big, bigStored1, 0x00FFFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Patches go into a copy, so the base packs stay intact for the following rows.
        std::vector<uint8_t> rec = *c.base;
        if (c.at != SIZE_MAX) {
            PutU32(rec, c.at, c.value);
        } else if (c.keep == 0) {
            // Three bytes are cut and the body size is corrected to match, so the head agrees with
            // the record and the fault shows only in the last chunk.
            rec.resize(rec.size() - 3);
            PutU32(rec, 12, static_cast<uint32_t>(rec.size() - 16));
        }
        if (c.keep != 0) {
            // Here the body size is left as it was, so it now points past the end.
            rec.resize(c.keep);
        }
        EXPECT_EQ(UnpackMemory(rec, nullptr), -1);
    }

    // Garbage where the compressed bytes should be.
    std::vector<uint8_t> rec = big;
    // Starts at byte 44, after the two size tables and the chunk offset. The tables stay valid, so
    // the refusal has to come from decompressing.
    for (size_t i = 24 + 8 * 2 + 4; i < rec.size(); ++i) {
        rec[i] = static_cast<uint8_t>(i * 37);
    }
    EXPECT_EQ(UnpackMemory(rec, nullptr), -1);

    // The same checks hold for a pack in a file.
    tagDataPack_t file;
    std::memset(&file, 0, sizeof(file));
    file.isFile = 1;
    std::snprintf(file.path, sizeof(file.path), "%scut.db", m_dir.c_str());
    std::vector<uint8_t> cut = big;
    // Half the file is gone while its head still states the full body size.
    cut.resize(cut.size() / 2);
    WriteBytes(file.path, cut);
    uint8_t* data = nullptr;
    int size = 0;
    EXPECT_EQ(UnpackDataPack(&file, &data, &size), -1);
    // A refused pack must leave the output pointer null, so there is nothing to free.
    EXPECT_EQ(data, nullptr);
}

TEST_F(DataPackTest, WritingAFilePackIntoAnUnwritablePlaceFails)
{
    std::vector<uint8_t> blob = MakeBlob(10);
    tagDataPack_t file;
    std::memset(&file, 0, sizeof(file));
    file.isFile = 1;
    // A regular file stands where the path needs a directory, so the write fails whatever the
    // user's permissions are.
    WriteBytes(m_dir + "plain", {1});
    std::snprintf(file.path, sizeof(file.path), "%splain/under_a_file.db", m_dir.c_str());
    EXPECT_EQ(PackDataPack(blob.data(), 10, &file), -1);
}

} // namespace
} // namespace UnitsTest
