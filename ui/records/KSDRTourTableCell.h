#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVTypes.h"

// One day group of the tour list (a plain object, whatever its name): the
// tours that began on one calendar day, in the order they arrived, and the
// begin of the first of them.
class KSDRTourTableCell {
public:
    std::vector<std::shared_ptr<DEZUVTourSample>> tours;
    DEZUVDate date;
};
