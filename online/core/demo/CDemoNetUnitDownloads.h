#pragma once
// How often each shared unit of one kind was downloaded from the demo store,
// for the searches that list the most downloaded first: "viskin/downloads.db",
// "viunit/downloads.db", "diagunit/downloads.db" or "warnunit/downloads.db".
// Count n, then n items: the unit id and its downloads (32-bit, the
// platform's byte order). A missing or damaged file counts nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "systemlib/system/systemapi.h"

class CDemoNetUnitDownloads {
public:
    int Load(const char* path);
    int Save(const char* path) const;
    // 1 when the bytes hold a count and that many whole items; else 0 and the
    // counts are empty.
    int Parse(const uint8_t* data, size_t size);
    std::vector<uint8_t> Serialize() const;

    // One more download of the unit; the count stops at the 32-bit limit.
    void Add(const _taguuid_t* unitId);
    int32_t Get(const _taguuid_t* unitId) const;

private:
    struct _Item_t {
        _taguuid_t unitId;
        int32_t downloads;
    };
    std::vector<_Item_t> m_items;
};
