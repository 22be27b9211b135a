#pragma once
// What a location manager reports, always on the main loop. Every method is
// optional: the defaults do nothing.
#include <vector>

#include "platform/location/CLocation.h"

class CLocationManager;

class ILocationManagerDelegate {
public:
    virtual ~ILocationManagerDelegate() = default;
    // A batch of new fixes, oldest first.
    virtual void locationManagerDidUpdateLocations(CLocationManager& manager, const std::vector<CLocation>& locations)
    {
        (void)manager;
        (void)locations;
    }
    // kLocationAuth* of LocationDefs.h.
    virtual void locationManagerDidChangeAuthorizationStatus(CLocationManager& manager, int status)
    {
        (void)manager;
        (void)status;
    }
    // kLocationError* of LocationDefs.h.
    virtual void locationManagerDidFailWithError(CLocationManager& manager, int error)
    {
        (void)manager;
        (void)error;
    }
};
