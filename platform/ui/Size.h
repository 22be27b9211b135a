/*
 * A width and height pair that starts at zero and compares by value.
 */
#pragma once

namespace ui {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

}  // namespace ui
