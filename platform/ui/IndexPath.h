/*
 * Names a row within a section; paths order by section, then row.
 */
#pragma once

#include <compare>

namespace ui {

struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui
