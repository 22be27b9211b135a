/*
 * Finds an id by linear scan; the first of duplicates wins.
 */
#include "ui/diagnosis/KSDiagCheckIds.h"

#include <cstddef>

int KSDiagCheckIds::indexOf(const std::vector<uint32_t>& ids, uint32_t id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}
