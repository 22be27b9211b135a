#pragma once
// The map component's location service: it follows the user's position for a
// map screen. It listens to the same location source as the rest of the
// application (the platform's default source, which the facade's position
// tracking uses too) through a location manager of its own, so starting and
// stopping it never disturbs the facade. Accuracy and distance filter are set
// for the class, as the phone's map component does, and apply to services
// started afterwards. Make, use and destroy it on the main loop's thread.
#include <memory>
#include <optional>

#include "platform/location/CLocationManager.h"
#include "platform/map/IMapLocationServiceDelegate.h"

class CMapLocationService : private ILocationManagerDelegate {
public:
    static void setDesiredAccuracy(double accuracy);
    static double desiredAccuracy();
    static void setDistanceFilter(double metres);
    static double distanceFilter();
    // How many services deliver locations now, in the whole process.
    static int runningCount();

    // With the platform's default source, reporting on the current main loop.
    CMapLocationService();
    CMapLocationService(std::shared_ptr<ILocationSource> source, ui::MainLoop* loop);
    ~CMapLocationService() override;
    CMapLocationService(const CMapLocationService&) = delete;
    CMapLocationService& operator=(const CMapLocationService&) = delete;

    // Not owned; may be null.
    void setDelegate(IMapLocationServiceDelegate* delegate) { m_delegate = delegate; }
    IMapLocationServiceDelegate* delegate() const { return m_delegate; }

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return m_running; }
    // The last location delivered, if any.
    const std::optional<CMapUserLocation>& lastUserLocation() const { return m_last; }

private:
    void locationManagerDidUpdateLocations(CLocationManager& manager, const std::vector<CLocation>& locations) override;
    void locationManagerDidFailWithError(CLocationManager& manager, int error) override;

    std::unique_ptr<CLocationManager> m_manager;
    IMapLocationServiceDelegate* m_delegate = nullptr;
    bool m_running = false;
    std::optional<CMapUserLocation> m_last;
};
