#pragma once

#include <cstdint>

// A sub item of a check item in the editors' tree, with its chosen flag.
class KSDiagCheckLeafItem {
public:
    uint32_t itemId = 0;
    bool isSeled = false;
};
