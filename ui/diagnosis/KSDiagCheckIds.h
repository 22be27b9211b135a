#pragma once

#include <cstdint>
#include <vector>

// The chosen-ids pair in which check items travel between a mode unit's
// content, the check-item editor and its picker: the check-item ids in order
// and, at the same positions, the chosen sub-item ids of each (maybe none).
struct KSDiagCheckIds {
    std::vector<uint32_t> rootIds;
    std::vector<std::vector<uint32_t>> leafIds;

    bool operator==(const KSDiagCheckIds&) const = default;
    // The first position of the id in the list, or -1.
    static int indexOf(const std::vector<uint32_t>& ids, uint32_t id);
};
