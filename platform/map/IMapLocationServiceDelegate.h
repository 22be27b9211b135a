#pragma once
// What the map component's location service reports, on the main loop. Every
// method is optional.
#include "platform/map/MapDefs.h"

class CMapLocationService;

class IMapLocationServiceDelegate {
public:
    virtual ~IMapLocationServiceDelegate() = default;
    virtual void willStartLocatingUser(CMapLocationService& service) { (void)service; }
    virtual void didStopLocatingUser(CMapLocationService& service) { (void)service; }
    virtual void didUpdateUserLocation(CMapLocationService& service, const CMapUserLocation& location)
    {
        (void)service;
        (void)location;
    }
    // A fix whose course changed: the location carries the new heading.
    virtual void didUpdateUserHeading(CMapLocationService& service, const CMapUserLocation& location)
    {
        (void)service;
        (void)location;
    }
    // kLocationError* of platform/location/LocationDefs.h.
    virtual void didFailToLocateUser(CMapLocationService& service, int error)
    {
        (void)service;
        (void)error;
    }
};
