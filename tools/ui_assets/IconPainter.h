#pragma once

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Size.h"

// Draws the pictures of the resources with our own canvas.
class IconPainter {
public:
    // The size in points of a named picture; false when no painter knows it.
    static bool sizeOf(const std::string& name, ui::Size& size);
    // Draws the named picture into a canvas of its size; false when unknown.
    static bool paint(const std::string& name, ui::Canvas& c);
};
