#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

// A text with runs of their own colour and font; positions and lengths are
// byte offsets into the UTF-8 text, as Pango's attributes take them.
struct KSAttributedText {
    struct Run {
        size_t position = 0;
        size_t length = 0;
        ui::Color color;
        ui::Font font;
    };
    std::string text;
    std::vector<Run> runs;
};
