#pragma once
// The map component's reverse geocoding, one position per request, answered
// from a small list of places of ours (no service is asked): the district
// and city nearest to the position when one lies close enough, else "not
// found". The answer always comes later, on the main loop, and never after
// the geocoder is gone. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/map/MapDefs.h"

// Error codes of an answer.
enum : int {
    kMapGeoFound = 0,
    kMapGeoNotFound = 1,
    kMapGeoBadPosition = 2,
};

struct CMapReverseGeoCodeResult {
    int error = kMapGeoNotFound;
    std::string address;       // "District, City" or "City"; empty unless found
    CMapCoordinate location;  // the position asked for
};

class CMapReverseGeocoder {
public:
    using Answer = std::function<void(const CMapReverseGeoCodeResult&)>;

    struct Place {
        const char* district;  // may be null: the place is a city as a whole
        const char* city;
        double latitude;
        double longitude;
        double radiusKm;  // the place answers positions within this distance
    };

    CMapReverseGeocoder();
    ~CMapReverseGeocoder();
    CMapReverseGeocoder(const CMapReverseGeocoder&) = delete;
    CMapReverseGeocoder& operator=(const CMapReverseGeocoder&) = delete;

    // Starts a lookup; false (and no answer) without a main loop.
    bool reverseGeocode(const CMapCoordinate& position, Answer answer);

    // What a lookup answers, at once.
    static CMapReverseGeoCodeResult lookUp(const CMapCoordinate& position);
    static const std::vector<Place>& places();
    // Great-circle distance in kilometres.
    static double distanceKm(const CMapCoordinate& a, const CMapCoordinate& b);

private:
    // Answers are posted with this as their owner: they die with the geocoder.
    std::shared_ptr<int> m_alive;
};
