// The key-store file, read when the storage manager starts. Whatever the
// bytes, the parser either refuses them (-20) or yields entries whose names
// and sealed blobs lie within their bounds and add up to the whole file.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/keystore/CKeyStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    uint8_t key[CKeyStore::kKeySize];
    std::vector<CKeyStore::Entry> entries;
    int r = CKeyStore::ParseFile(data, static_cast<int>(size), key, &entries);
    if (r != 0) {
        if (r != -20) {
            std::abort();
        }
        return 0;
    }
    size_t total = 44;
    for (const CKeyStore::Entry& e : entries) {
        if (e.name.empty() || e.name.size() > static_cast<size_t>(CKeyStore::kMaxNameLen) ||
            e.sealed.size() < static_cast<size_t>(CKeyStore::kOverhead) ||
            e.sealed.size() > static_cast<size_t>(CKeyStore::kMaxSecretLen + CKeyStore::kOverhead)) {
            std::abort();
        }
        total += 8 + e.name.size() + e.sealed.size();
    }
    if (total != size) {
        std::abort();
    }
    return 0;
}
