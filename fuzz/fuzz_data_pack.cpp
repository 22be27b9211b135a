// Data packs as they come back from the cloud: a memory pack or a pack file.
// What is unpacked packs again and unpacks to the same bytes.
#include <vector>

#include "FuzzKit.h"
#include "core/foundation/DataPack.h"

using namespace Obd2Core;

// Both input forms meet in one UnpackDataPack call; the form only decides whether the payload sits
// in a sandbox file or in a local vector. An accepted payload is packed and unpacked once more,
// and the two plain blobs are compared, not the packed bytes. A refused one must leave no blob
// behind. The seed writer runs the other way, packing known blobs and putting the form byte in
// front.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool asFile = (in.Take() & 1) != 0;
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    // This vector keeps ownership of the memory form's bytes, so pack never goes to FreeDataPack;
    // only packs filled by PackDataPack do.
    std::vector<uint8_t> copy(in.Data(), in.Data() + in.Size());
    if (asFile) {
        kvfuzz::Sandbox::Get().Reset();
        const std::string path = kvfuzz::Sandbox::Get().Work() + "pack.db";
        kvfuzz::WriteFile(path, copy);
        pack.isFile = 1;
        SysStrCpy(pack.path, sizeof(pack.path), path.c_str());
    } else {
        pack.mem.size = static_cast<int>(copy.size());
        pack.mem.data = copy.data();
    }
    uint8_t* blob = nullptr;
    int blobSize = 0;
    const int result = UnpackDataPack(&pack, &blob, &blobSize);
    KV_FUZZ_CHECK(result == 0 || result == -1 || result == -20 || result == -9);
    if (result == 0) {
        KV_FUZZ_CHECK(blob != nullptr && blobSize >= 0);
        tagDataPack_t again;
        std::memset(&again, 0, sizeof(again));
        KV_FUZZ_CHECK(PackDataPack(blob, blobSize, &again) == 0);
        uint8_t* back = nullptr;
        int backSize = 0;
        KV_FUZZ_CHECK(UnpackDataPack(&again, &back, &backSize) == 0);
        // The size test comes first, so memcmp never reads past a shorter back.
        KV_FUZZ_CHECK(backSize == blobSize && std::memcmp(back, blob, static_cast<size_t>(blobSize)) == 0);
        delete[] back;
        FreeDataPack(&again);
    } else {
        KV_FUZZ_CHECK(blob == nullptr);
    }
    delete[] blob;
    kvfuzz::Sandbox::Get().CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    const std::vector<std::vector<uint8_t>> blobs = {
        {},
        kvfuzz::FromText("a unit's sync data"),
        std::vector<uint8_t>(3000, 0x41),
        [] {
            // Two chunks: the second pack chunk starts past 128 KB.
            std::vector<uint8_t> b(DATA_PACK_CHUNK_SIZE + 700);
            for (size_t i = 0; i < b.size(); ++i) {
                // The value steps about every 73 bytes: index 73 gives 511 >> 9 = 0, index 74
                // gives 518 >> 9 = 1.
                b[i] = static_cast<uint8_t>((i * 7) >> 9);
            }
            return b;
        }(),
    };
    int n = 0;
    for (const auto& blob : blobs) {
        tagDataPack_t pack;
        std::memset(&pack, 0, sizeof(pack));
        if (PackDataPack(blob.data(), static_cast<int>(blob.size()), &pack) != 0) {
            return -1;
        }
        // The packed bytes are copied out before FreeDataPack; the same record then serves both
        // forms.
        const std::vector<uint8_t> record(pack.mem.data, pack.mem.data + pack.mem.size);
        FreeDataPack(&pack);
        kvfuzz::WriteSeed(folder, "mem" + std::to_string(n), kvfuzz::Concat({0}, record));
        kvfuzz::WriteSeed(folder, "file" + std::to_string(n), kvfuzz::Concat({1}, record));
        ++n;
    }
    return 0;
}
