#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"

// The kinds of shared items the store offers, one per screen.
enum KSStoreKind : int { KSStoreVIUnit = 0, KSStoreVISkin = 1, KSStoreDiagUnit = 2, KSStoreWarnUnit = 3 };

// One shared or local item as the store screens read it: the fields the four
// index-information classes have in common, with the kind it came from (the
// kind decides which manager every later call goes to).
struct KSStoreItem {
    KSStoreItem() = default;
    explicit KSStoreItem(int k) : kind(k) {}

    int kind = KSStoreWarnUnit;
    _DEZUVUuid_t uuid{};
    DEZUVText title;
    DEZUVText desc;
    uint32_t vehicleType = 0;
    // Meter boards and skins only; none for diagnosis and warning units.
    DEZUVText samplePicFilePath;
    uint32_t version = 0;
    _DEZUVUuid_t parentUuid{};
    uint32_t parentVersion = 0;

    void clear() { *this = KSStoreItem(kind); }
    // Any search kind outside 0..2 stands for warning units.
    static int normalKind(int searchKind) {
        return searchKind >= KSStoreVIUnit && searchKind <= KSStoreDiagUnit ? searchKind : KSStoreWarnUnit;
    }
};
