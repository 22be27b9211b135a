#pragma once

#include <optional>
#include <string>

#include "client/facade/DEZUVTypes.h"

// The address lookups of one listed tour: its two ends (x 0 counts as no
// position), whether each lookup is done, and the address found.
class KSTourPoi {
public:
    _DEZUVUuid_t tourUuid{};
    _DEZUVShapePoint_t beginPos{};
    _DEZUVShapePoint_t endPos{};
    bool beginProced = false;
    bool endProced = false;
    std::optional<std::string> beginPoiContent;
    std::optional<std::string> endPoiContent;

    bool beginPending() const { return !beginProced && beginPos.x != 0; }
    bool endPending() const { return !endProced && endPos.x != 0; }
};
