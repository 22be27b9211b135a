// The account's own data file "user/mgr.db", read when an account opens.
// Whatever the bytes: a refused file gives the empty record; an accepted one
// holds no more vehicles than the file had room for, and its rewrite is
// exactly 1172 + 1016 n bytes that read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/storage/CStoCtrlUserMyself.h"
#include "online/storage/StoBlobFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22)) {
        return 0;
    }
    std::vector<uint8_t> block;
    if (StoParseBlob(data, static_cast<int>(size), block) != 0) {
        if (!block.empty()) {
            std::abort();
        }
        return 0;
    }
    CStoCtrlUserMyself::CInfo info;
    int r = CStoCtrlUserMyself::Decode(block.data(), block.size(), info);
    int n = info.vehicles.GetCount();
    if (r != 0) {
        if (n != 0 || info.block.dataVersion != 0) {
            std::abort();
        }
        return 0;
    }
    if (1172u + 1016u * static_cast<size_t>(n) > block.size() || info.block.portraitPath[511] != 0) {
        std::abort();
    }
    std::vector<uint8_t> out;
    CStoCtrlUserMyself::Encode(info, out);
    if (out.size() != 1172u + 1016u * static_cast<size_t>(n)) {
        std::abort();
    }
    CStoCtrlUserMyself::CInfo again;
    if (CStoCtrlUserMyself::Decode(out.data(), out.size(), again) != 0 || again.vehicles.GetCount() != n ||
        std::memcmp(&again.block, &info.block, sizeof(info.block)) != 0) {
        std::abort();
    }
    for (int i = 0; i < n; ++i) {
        if (std::memcmp(again.vehicles.GetItemPtrByIdx(i), info.vehicles.GetItemPtrByIdx(i), 1016) != 0) {
            std::abort();
        }
    }
    return 0;
}
