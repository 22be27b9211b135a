/*
 * Computes the great-circle distance in metres between two points in degrees with the haversine
 * formula; one degree of latitude gives about 111,195.
 */
#include "platform/location/CLocation.h"

#include <algorithm>
#include <cmath>

double CLocation::distanceFrom(const CLocation& other) const
{
    constexpr double kEarthRadius = 6371000.0;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (other.latitude - latitude) * kRad;
    const double dLon = (other.longitude - longitude) * kRad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(latitude * kRad) * std::cos(other.latitude * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift a just above 1 for opposite points; the clamp avoids the root of a
    // negative number.
    return 2 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1 - a)));
}
