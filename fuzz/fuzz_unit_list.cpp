// The unit list file "mgr.db" of a unit kind, committed with its checksum so
// that the bytes reach the parser. A refused file is left as it was.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/foundation/CUnitMgrDataAccess.h"

using namespace Obd2Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    const std::string path = box.Work() + "vi_units/mgr.db";
    kvfuzz::WriteFile(path, data, size);
    // A file whose checksum is 0 cannot be told from "no checksum": the
    // commit refuses it, and such bytes never reach the parser as committed.
    if (SysSafeFileCommit(path.c_str()) != 1) {
        KV_FUZZ_CHECK(size > 0 && SysFileCrc32(path.c_str()) == 0);
        return 0;
    }
    const std::vector<std::string> before = box.Listing();
    int result = 0;
    {
        CUnitMgrDataAccess list(path.c_str());
        result = list.GetReadResult();
        KV_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
        if (result == 0) {
            // Every listed unit and vehicle list can be walked.
            for (int i = 0; i < list.GetUnitCount(); ++i) {
                const _taguuid_t unit = list.GetUnitUuidByIdx(i);
                KV_FUZZ_CHECK(list.IsHasUnit(unit) == 1);
                int count = 0;
                _taguuid_t* vehicles = nullptr;
                list.GetUnitVehicles(unit, &count, &vehicles);
                KV_FUZZ_CHECK(count >= 0 && count <= list.GetVehicleCount());
                delete[] vehicles;
            }
            for (int v = 0; v < list.GetVehicleCount(); ++v) {
                const _taguuid_t* vehicle = list.GetVehicleUuidByIdx(v);
                KV_FUZZ_CHECK(vehicle != nullptr && list.GetVehicleUnitCount(*vehicle) >= 0);
            }
        }
    }
    if (result != 0) {
        KV_FUZZ_CHECK(box.Listing() == before);
    }
    box.CheckContained();
    return 0;
}

namespace {

// The head of an empty block-compressed file: the file layer reads it as a
// file of no bytes, whose checksum is 0, while the file itself is not empty.
std::vector<uint8_t> EmptyCompressedFile()
{
    std::vector<uint8_t> head(41, 0);
    const char magic[] = "CompressByQuimbrest";
    std::memcpy(head.data(), magic, sizeof(magic) - 1);
    return head;  // order 0, no content, no blocks
}

} // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    auto uuid = [](uint32_t n) {
        _taguuid_t u{};
        u.Data1 = n;
        u.Data4[7] = static_cast<uint8_t>(n);
        return u;
    };
    for (int kind = 0; kind < 3; ++kind) {
        box.Reset();
        const std::string path = box.Work() + "mgr.db";
        {
            CUnitMgrDataAccess list(path.c_str());
            for (uint32_t i = 0; i < static_cast<uint32_t>(kind * 2); ++i) {
                list.InsertUnit(static_cast<int>(i), uuid(100 + i), uuid(200 + i));
            }
            for (uint32_t v = 0; v < static_cast<uint32_t>(kind); ++v) {
                list.InsertVehicleUnit(uuid(300 + v), uuid(100 + v), 0);
                list.InsertVehicleUnit(uuid(300 + v), uuid(101 + v), 1);
            }
            list.SetModified(); // every change is saved at once
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        kvfuzz::WriteSeed(folder, "list" + std::to_string(kind), bytes);
    }
    kvfuzz::WriteSeed(folder, "checksum_zero", EmptyCompressedFile());
    return 0;
}
