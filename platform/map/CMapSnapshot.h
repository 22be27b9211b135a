#pragma once
// A picture of the map as it shows now (ground, overlays and marks), at
// the screen's scale.
#include "platform/ui/Image.h"

class CMapView;

class CMapSnapshot {
public:
    static ui::Image take(CMapView& map);
};
