/*
 * Keeps two listener lists under one mutex: attached listeners hear authorisation changes,
 * updating ones hear fixes and errors. A report copies the list it needs under the lock and calls
 * the listeners after releasing it. A route is a repeating timer on the main loop that feeds one
 * fix per tick into the same delivery path as a hand-made batch.
 */
#include "platform/location/CScriptedLocationSource.h"

#include <algorithm>

#include "platform/mainloop/MainLoop.h"

namespace {
// Callers hold m_lock. A listener that is not in the list leaves it unchanged.
void Remove(std::vector<std::shared_ptr<ILocationSourceListener>>& list, const std::shared_ptr<ILocationSourceListener>& l)
{
    list.erase(std::remove(list.begin(), list.end(), l), list.end());
}
}  // namespace

CScriptedLocationSource::CScriptedLocationSource(int authorization) : m_authorization(authorization) {}

// The route timer's closure holds a raw pointer to this object, so the timer must be invalidated
// before the object goes.
CScriptedLocationSource::~CScriptedLocationSource() { stopRoute(); }

void CScriptedLocationSource::attach(const std::shared_ptr<ILocationSourceListener>& listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Attaching twice keeps one entry, so each change is reported once per listener.
    if (std::find(m_attached.begin(), m_attached.end(), listener) == m_attached.end()) {
        m_attached.push_back(listener);
    }
}

void CScriptedLocationSource::detach(const std::shared_ptr<ILocationSourceListener>& listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Remove(m_attached, listener);
    // Detaching also ends updates; otherwise the listener would stay in this list, still owned and
    // still receiving fixes.
    Remove(m_updating, listener);
}

void CScriptedLocationSource::startUpdates(const std::shared_ptr<ILocationSourceListener>& listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (std::find(m_updating.begin(), m_updating.end(), listener) == m_updating.end()) {
        m_updating.push_back(listener);
    }
}

void CScriptedLocationSource::stopUpdates(const std::shared_ptr<ILocationSourceListener>& listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Remove(m_updating, listener);
}

int CScriptedLocationSource::authorizationStatus() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_authorization;
}

std::vector<std::shared_ptr<ILocationSourceListener>> CScriptedLocationSource::updating() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The copy holds shared pointers, so a listener that detaches while a report goes round stays
    // alive until the round is over. It may still get that report.
    return m_updating;
}

void CScriptedLocationSource::deliver(const std::vector<CLocation>& batch)
{
    // Reported outside the lock: a listener may stop or detach meanwhile.
    for (const auto& l : updating()) {
        l->onSourceLocations(batch);
    }
}

void CScriptedLocationSource::setAuthorizationStatus(int status)
{
    std::vector<std::shared_ptr<ILocationSourceListener>> to;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (status == m_authorization) {
            return;
        }
        m_authorization = status;
        // Taken under the same lock as the new status, so the recipients are those attached at the
        // moment of the change.
        to = m_attached;
    }
    for (const auto& l : to) {
        l->onSourceAuthorization(status);
    }
}

void CScriptedLocationSource::fail(int error)
{
    for (const auto& l : updating()) {
        l->onSourceError(error);
    }
}

int CScriptedLocationSource::updatingCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_updating.size());
}

void CScriptedLocationSource::playRoute(ui::MainLoop& loop, std::vector<CLocation> route, double interval, bool repeat)
{
    // Comes before the empty check, so playing an empty route just stops the current one.
    stopRoute();
    if (route.empty()) {
        return;
    }
    auto token = std::make_shared<int>(0);
    // The position sits behind a pointer because the closure's own captures are const, while each
    // tick must advance it.
    auto next = std::make_shared<size_t>(0);
    ui::MainLoop* l = &loop;
    auto timer = loop.scheduleTimer(
        interval, true,
        [this, l, route = std::move(route), next, repeat]() {
            // A route of two fixes sends them on ticks 1 and 2. On tick 3 the position is 2:
            // without repeat the timer stops there, with repeat the same tick sends fix 0 again.
            if (*next >= route.size()) {
                if (!repeat) {
                    stopRoute();
                    return;
                }
                *next = 0;
            }
            // The stamp goes on a copy; the stored route is const and keeps its own timestamps.
            CLocation fix = route[(*next)++];
            fix.timestamp = l->clock().wallSeconds();
            deliver({fix});
        },
        ui::Owner(token));
    std::lock_guard<std::mutex> lock(m_lock);
    m_routeTimer = std::move(timer);
    m_routeToken = std::move(token);
}

void CScriptedLocationSource::stopRoute()
{
    std::shared_ptr<ui::Timer> timer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Moved out under the lock and invalidated after it, so the timer is never called with
        // m_lock held. A second call finds null and does nothing.
        timer = std::move(m_routeTimer);
        m_routeToken.reset();
    }
    if (timer != nullptr) {
        timer->invalidate();
    }
}
