#pragma once
// The application's handle on the location service: it starts and stops
// updates and reports fixes, authorisation changes and errors to its delegate
// on the main loop it was made on. A distance filter drops a fix that lies
// closer than the filter to the last fix reported. Make, use and destroy it on
// the main loop's thread; reports still on their way when it goes are dropped.
#include <memory>
#include <mutex>

#include "platform/location/CLocation.h"
#include "platform/location/ILocationManagerDelegate.h"
#include "platform/location/ILocationSource.h"
#include "platform/location/LocationDefs.h"

namespace ui {
class MainLoop;
}

class CLocationManager {
public:
    // The source of managers made from now on; null restores the built-in one
    // (a scripted source that reports nothing and is authorised).
    static void setDefaultSource(std::shared_ptr<ILocationSource> source);
    static std::shared_ptr<ILocationSource> defaultSource();

    // With the default source; reports go to the current main loop (when the
    // process has none, they run on the reporting thread).
    CLocationManager();
    CLocationManager(std::shared_ptr<ILocationSource> source, ui::MainLoop* loop);
    ~CLocationManager();
    CLocationManager(const CLocationManager&) = delete;
    CLocationManager& operator=(const CLocationManager&) = delete;

    // Not owned; may be null.
    void setDelegate(ILocationManagerDelegate* delegate) { m_delegate = delegate; }
    ILocationManagerDelegate* delegate() const { return m_delegate; }
    void setDesiredAccuracy(double accuracy) { m_desiredAccuracy = accuracy; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    // Metres; kLocationDistanceFilterNone reports every fix.
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }
    double distanceFilter() const { return m_distanceFilter; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }
    int authorizationStatus() const;
    // The last fix reported to the delegate.
    const CLocation* location() const { return m_hasLast ? &m_last : nullptr; }

private:
    class Listener;
    void deliverLocations(const std::vector<CLocation>& locations);
    void deliverAuthorization(int status);
    void deliverError(int error);

    std::shared_ptr<ILocationSource> m_source;
    ui::MainLoop* m_loop;
    std::shared_ptr<Listener> m_listener;
    ILocationManagerDelegate* m_delegate = nullptr;
    double m_desiredAccuracy = kLocationAccuracyBest;
    double m_distanceFilter = kLocationDistanceFilterNone;
    bool m_updating = false;
    bool m_hasLast = false;
    CLocation m_last;
};
