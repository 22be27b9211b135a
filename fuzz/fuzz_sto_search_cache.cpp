// The search-cache files of an open account ("search.db", "sample.mgr"), read
// back when a cache is used after a restart or a drop. Whatever the bytes, a
// refused file leaves the cache empty; an accepted one holds no more items
// than the file had room for, and writing it again gives a file of exactly
// 24 + P + n * S bytes that reads back to the same items.
//
// Input: the first byte selects the cache kind (unit with picture, warning
// unit, diagnosis report, tour, downloaded sample); the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/storage/StoSearchRecords.h"
#include "online/storage/TStoSearchCache.h"

namespace {

template <class Param, class Item>
void Check(const uint8_t* data, size_t size)
{
    using Cache = TStoSearchCache<Param, Item>;
    typename Cache::Info info;
    int len = static_cast<int>(size);
    int r = Cache::Parse(data, len, info);
    if (r != 0) {
        if (info.m_pItems->GetCount() != 0 || info.m_nSearchTime != 0) {
            std::abort();
        }
        return;
    }
    int n = info.m_pItems->GetCount();
    if (static_cast<size_t>(24 + sizeof(Param)) + static_cast<size_t>(n) * sizeof(Item) > size) {
        std::abort();
    }
    int total = Cache::Tool::GetSize(info);
    if (total != static_cast<int>(24 + sizeof(Param) + static_cast<size_t>(n) * sizeof(Item))) {
        std::abort();
    }
    std::vector<uint8_t> out(static_cast<size_t>(total));
    if (Cache::Tool::Write(nullptr, out.data(), total, info) != 0) {
        std::abort();
    }
    typename Cache::Info again;
    if (Cache::Parse(out.data(), total, again) != 0 || again.m_pItems->GetCount() != n ||
        again.m_nSearchTime != info.m_nSearchTime ||
        (n > 0 && std::memcmp(again.m_pItems->GetItems(), info.m_pItems->GetItems(),
                              static_cast<size_t>(n) * sizeof(Item)) != 0)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22)) {
        return 0;
    }
    const uint8_t* file = data + 1;
    size_t len = size - 1;
    switch (data[0] % 5) {
    case 0: Check<tagStoSearchUnitParam_t, tagStoSearchUnitItem_t>(file, len); break;
    case 1: Check<tagStoSearchUnitParam_t, tagStoSearchWarnUnitItem_t>(file, len); break;
    case 2: Check<tagStoSearchReportParam_t, tagStoSearchReportItem_t>(file, len); break;
    case 3: Check<tagStoSearchTourParam_t, tagStoSearchTourItem_t>(file, len); break;
    default: Check<tagStoSearchSampleParam_t, tagStoSearchSampleItem_t>(file, len); break;
    }
    return 0;
}
