/*
 * Passes the map to the general view snapshot at screen scale.
 */
#include "platform/map/CMapSnapshot.h"

#include "platform/map/CMapView.h"
#include "platform/ui/Screen.h"

ui::Image CMapSnapshot::take(CMapView& map) { return ui::Image::snapshot(map, ui::Screen::kScale); }
