#pragma once
// Where fixes come from: the receiver of the phone, or a script. A source may
// report on any thread; the location manager carries every report to the main
// loop itself.
#include <memory>
#include <vector>

#include "platform/location/CLocation.h"

class ILocationSourceListener {
public:
    virtual ~ILocationSourceListener() = default;
    virtual void onSourceLocations(const std::vector<CLocation>& locations) = 0;
    virtual void onSourceAuthorization(int status) = 0;
    virtual void onSourceError(int error) = 0;
};

class ILocationSource {
public:
    virtual ~ILocationSource() = default;
    // A listener hears authorisation changes from attach to detach, fixes and
    // errors only while it updates. The source keeps the listener alive until
    // it is detached, so a report already under way cannot reach a freed one.
    virtual void attach(const std::shared_ptr<ILocationSourceListener>& listener) = 0;
    virtual void detach(const std::shared_ptr<ILocationSourceListener>& listener) = 0;
    virtual void startUpdates(const std::shared_ptr<ILocationSourceListener>& listener) = 0;
    virtual void stopUpdates(const std::shared_ptr<ILocationSourceListener>& listener) = 0;
    virtual int authorizationStatus() const = 0;
};
