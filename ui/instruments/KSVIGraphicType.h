// KSVIGraphicType.h - one row of the graphic-type picker: the type (1 round
// dial, 2 half-round dial, 3 curve, 4 bars, 5 text) and its text.
#pragma once

#include <string>

class KSVIGraphicType {
public:
    int type = 0;
    std::string title;
};
