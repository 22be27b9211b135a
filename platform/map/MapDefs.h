#pragma once
// Values shared by the map view, its location service and its overlays.
#include "platform/location/CLocation.h"

struct CMapCoordinate {
    double latitude = 0;   // degrees, WGS-84
    double longitude = 0;  // degrees, WGS-84
    bool operator==(const CMapCoordinate&) const = default;
};

// What the location service hands the map: the last fix and, where the
// receiver gives one, the heading (degrees clockwise from north; negative
// when unknown).
struct CMapUserLocation {
    CLocation location;
    double heading = -1;
    CMapCoordinate coordinate() const { return {location.latitude, location.longitude}; }
};

// Map types.
enum : int {
    kMapTypeNone = 0,
    kMapTypeStandard = 1,
    kMapTypeSatellite = 2,
};

// User-tracking modes: none, follow the position, follow with the heading.
enum : int {
    kMapTrackingNone = 0,
    kMapTrackingFollow = 1,
    kMapTrackingFollowWithHeading = 2,
};

// Zoom levels the view accepts: at level z the world is 256 * 2^z points wide.
inline constexpr double kMapMinZoomLevel = 3.0;
inline constexpr double kMapMaxZoomLevel = 19.0;
inline constexpr double kMapDefaultZoomLevel = 15.0;
