// Data packs: packing and unpacking a 384 KB blob (three LZO chunks) against the raw
// LZO calls on the same chunks, measured in the same run. The ratio of each pair is
// the cost of the pack record itself (copies, head, size tables, checks).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/foundation/DataPack.h"
#include "systemlib/system/systemapi.h"

namespace {

constexpr int kBlobSize = 0x60000;
// The raw loops below always pass a full chunk, so kBlobSize must stay a multiple of this; a
// remainder would make the last call read past the end of the blob.
constexpr int kChunk = Obd2Core::DATA_PACK_CHUNK_SIZE;

// The fixed seed gives all benchmarks the same bytes, which keeps the pairs comparable. Every
// fifth byte is pseudo-random and the others change slowly with i / 11, so the blob is neither
// trivial nor impossible to compress.
std::vector<uint8_t> MakeBlob()
{
    std::vector<uint8_t> blob(kBlobSize);
    uint32_t x = 7;
    for (int i = 0; i < kBlobSize; ++i) {
        x = x * 1103515245u + 12345u;
        blob[i] = (i % 5 == 0) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i / 11);
    }
    return blob;
}

void BM_RawCompressChunks(benchmark::State& state)
{
    const std::vector<uint8_t> blob = MakeBlob();
    // Sized for the worst case of one chunk and reused, so the baseline contains no allocation.
    std::vector<uint8_t> out(SysCompressBound(kChunk));
    for (auto _ : state) {
        for (int off = 0; off < kBlobSize; off += kChunk) {
            uint32_t len = 0;
            SysCompress(blob.data() + off, kChunk, out.data(), &len);
            benchmark::DoNotOptimize(len);
        }
    }
    // Counts the uncompressed bytes, as the other benchmarks here do, so the rates of a pair can
    // be compared directly.
    state.SetBytesProcessed(state.iterations() * kBlobSize);
}
BENCHMARK(BM_RawCompressChunks);

void BM_PackDataPack(benchmark::State& state)
{
    const std::vector<uint8_t> blob = MakeBlob();
    for (auto _ : state) {
        Obd2Core::tagDataPack_t pack;
        // The pack is cleared and freed in each iteration, so both belong to the measured time.
        std::memset(&pack, 0, sizeof(pack));
        Obd2Core::PackDataPack(blob.data(), kBlobSize, &pack);
        benchmark::DoNotOptimize(pack.mem.data);
        Obd2Core::FreeDataPack(&pack);
    }
    state.SetBytesProcessed(state.iterations() * kBlobSize);
}
BENCHMARK(BM_PackDataPack);

void BM_RawDecompressChunks(benchmark::State& state)
{
    const std::vector<uint8_t> blob = MakeBlob();
    std::vector<std::vector<uint8_t>> chunks;
    for (int off = 0; off < kBlobSize; off += kChunk) {
        std::vector<uint8_t> out(SysCompressBound(kChunk));
        uint32_t len = 0;
        SysCompress(blob.data() + off, kChunk, out.data(), &len);
        // Cut to the compressed length, because c.size() is later passed as the input size.
        out.resize(len);
        chunks.push_back(out);
    }
    std::vector<uint8_t> back(kBlobSize);
    for (auto _ : state) {
        int off = 0;
        for (const std::vector<uint8_t>& c : chunks) {
            // Passed by address, so it is set again to the room of one chunk before each call.
            uint32_t len = kChunk;
            SysDecompress(c.data(), static_cast<uint32_t>(c.size()), back.data() + off, &len);
            off += kChunk;
        }
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * kBlobSize);
}
BENCHMARK(BM_RawDecompressChunks);

void BM_UnpackDataPack(benchmark::State& state)
{
    const std::vector<uint8_t> blob = MakeBlob();
    Obd2Core::tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    Obd2Core::PackDataPack(blob.data(), kBlobSize, &pack);
    for (auto _ : state) {
        uint8_t* data = nullptr;
        int size = 0;
        Obd2Core::UnpackDataPack(&pack, &data, &size);
        benchmark::DoNotOptimize(data);
        // The caller owns the unpacked buffer. Its release is part of the measured time, while the
        // raw baseline writes into one buffer allocated beforehand.
        delete[] data;
    }
    Obd2Core::FreeDataPack(&pack);
    state.SetBytesProcessed(state.iterations() * kBlobSize);
}
BENCHMARK(BM_UnpackDataPack);

} // namespace

BENCHMARK_MAIN();
