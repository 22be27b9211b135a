// The user-defaults file, read at every start. Whatever the bytes, the reader
// either refuses them (-20, nothing kept) or yields a set within its bounds
// that the writer writes back into bytes the reader reads as the same set.
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "FuzzKit.h"
#include "platform/foundation/CUserDefaults.h"

namespace {

int CheckOne(const uint8_t* data, size_t size)
{
    CUserDefaults::Map entries;
    const int r = CUserDefaults::Parse(data, size, &entries);
    if (r != 0) {
        KV_FUZZ_CHECK(r == -20);
        KV_FUZZ_CHECK(entries.empty());
        return 0;
    }
    KV_FUZZ_CHECK(entries.size() <= CUserDefaults::kMaxEntries);
    for (const auto& [key, value] : entries) {
        KV_FUZZ_CHECK(!key.empty() && key.size() <= CUserDefaults::kMaxKeyLen);
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value)) {
            KV_FUZZ_CHECK(bytes->size() <= CUserDefaults::kMaxDataLen);
        }
    }
    const std::vector<uint8_t> again = CUserDefaults::Serialise(entries);
    KV_FUZZ_CHECK(again.size() == size);
    CUserDefaults::Map reread;
    KV_FUZZ_CHECK(CUserDefaults::Parse(again.data(), again.size(), &reread) == 0);
    KV_FUZZ_CHECK(reread == entries);
    return 0;
}

// The input with its checksum made good, so that mutations reach the entries.
std::vector<uint8_t> Resealed(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out(data, data + size);
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    CheckOne(data, size);
    const std::vector<uint8_t> sealed = Resealed(data, size);
    CheckOne(sealed.data(), sealed.size());
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    CUserDefaults::Map settings;
    const uint8_t skin[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 1, 2, 3, 4, 5, 6, 7, 8};
    settings["TessavroneDef-skinuuid"] = std::vector<uint8_t>(skin, skin + sizeof(skin));
    settings["TessavroneDef-warnVoiceTishi"] = int64_t{1};
    settings["TessavroneDef-screenLongLight"] = int64_t{0};
    settings["KestrovaneCurVersion"] = int64_t{2};
    const std::vector<uint8_t> file = CUserDefaults::Serialise(settings);
    kvfuzz::WriteSeed(folder, "settings", file);
    // The same without its checksum: the resealed reading takes it whole.
    kvfuzz::WriteSeed(folder, "settings-body", std::vector<uint8_t>(file.begin(), file.end() - 4));
    kvfuzz::WriteSeed(folder, "empty", CUserDefaults::Serialise({}));
    CUserDefaults::Map odd;
    odd[std::string(CUserDefaults::kMaxKeyLen, 'k')] = int64_t{-1};
    odd["no bytes"] = std::vector<uint8_t>();
    kvfuzz::WriteSeed(folder, "edges", CUserDefaults::Serialise(odd));
    return 0;
}
