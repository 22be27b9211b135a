/*
 * Turns the fixes of its own location manager into delegate calls about the user's position and
 * heading. Starting copies the process-wide accuracy and filter into the manager and raises a
 * process-wide count, which stopping lowers again. Both do nothing when the service is already in
 * the wanted state, so the count moves once per change. Fixes and errors that arrive while stopped
 * are ignored.
 */
#include "platform/map/CMapLocationService.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<double> g_desiredAccuracy{kLocationAccuracyBest};
std::atomic<double> g_distanceFilter{kLocationDistanceFilterNone};
std::atomic<int> g_running{0};

}  // namespace

void CMapLocationService::setDesiredAccuracy(double accuracy) { g_desiredAccuracy = accuracy; }
double CMapLocationService::desiredAccuracy() { return g_desiredAccuracy; }
void CMapLocationService::setDistanceFilter(double metres) { g_distanceFilter = metres; }
double CMapLocationService::distanceFilter() { return g_distanceFilter; }
int CMapLocationService::runningCount() { return g_running; }

CMapLocationService::CMapLocationService() : m_manager(std::make_unique<CLocationManager>())
{
    m_manager->setDelegate(this);
}

CMapLocationService::CMapLocationService(std::shared_ptr<ILocationSource> source, ui::MainLoop* loop)
    : m_manager(std::make_unique<CLocationManager>(std::move(source), loop))
{
    m_manager->setDelegate(this);
}

CMapLocationService::~CMapLocationService()
{
    // Quietly: the delegate may be going away with us.
    m_delegate = nullptr;
    // Still needed without a delegate: it stops the manager and lowers the running count.
    stopUserLocationService();
}

void CMapLocationService::startUserLocationService()
{
    if (m_running) return;
    if (m_delegate) m_delegate->willStartLocatingUser(*this);
    m_manager->setDesiredAccuracy(g_desiredAccuracy);
    m_manager->setDistanceFilter(g_distanceFilter);
    m_manager->startUpdatingLocation();
    m_running = true;
    ++g_running;
}

void CMapLocationService::stopUserLocationService()
{
    if (!m_running) return;
    m_manager->stopUpdatingLocation();
    m_running = false;
    --g_running;
    // m_running is already false here, so a start from inside this call takes effect.
    if (m_delegate) m_delegate->didStopLocatingUser(*this);
}

void CMapLocationService::locationManagerDidUpdateLocations(CLocationManager&, const std::vector<CLocation>& locations)
{
    if (!m_running) return;
    for (const CLocation& fix : locations) {
        // A fix the receiver marks invalid, or one without a place, is no position.
        if (fix.horizontalAccuracy < 0 || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude)) continue;
        CMapUserLocation loc;
        loc.location = fix;
        loc.heading = fix.course;
        // A negative course means no heading. Courses 90, 90, 95 report a heading for the first
        // and third fix; after 90, -1, 90 the last one reports again, because m_last then holds
        // -1.
        const bool headingChanged = fix.course >= 0 && (!m_last || m_last->heading != fix.course);
        // Stored before the delegate hears, so lastUserLocation() already gives this fix inside
        // the callback.
        m_last = loc;
        if (m_delegate) m_delegate->didUpdateUserLocation(*this, loc);
        // The delegate may have stopped us.
        if (!m_running) return;
        if (headingChanged && m_delegate) m_delegate->didUpdateUserHeading(*this, loc);
        if (!m_running) return;
    }
}

void CMapLocationService::locationManagerDidFailWithError(CLocationManager&, int error)
{
    if (m_running && m_delegate) m_delegate->didFailToLocateUser(*this, error);
}
