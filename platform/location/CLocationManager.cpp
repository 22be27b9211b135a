/*
 * Connects a location source, which may report on any thread, to one delegate. The source holds a
 * shared listener instead of the manager, and the listener turns each report into a closure that
 * calls a deliver method, through the main loop or directly when there is none. The deliver
 * methods then apply the updating flag and the distance filter before the delegate hears anything.
 * Construction attaches the listener last, and destruction cuts it first, so no new report finds a
 * half-built or dying manager.
 */
#include "platform/location/CLocationManager.h"

#include "platform/location/CScriptedLocationSource.h"
#include "platform/mainloop/MainLoop.h"

namespace {
std::mutex g_defaultLock;
std::shared_ptr<ILocationSource> g_default;
}  // namespace

// Carries the source's reports to the main loop; the manager's death cuts the
// link (the source may still hold this object for a moment).
class CLocationManager::Listener : public ILocationSourceListener {
public:
    // Only the token's lifetime matters; the 0 in it is never read.
    Listener(CLocationManager* owner, ui::MainLoop* loop) : m_owner(owner), m_loop(loop), m_alive(std::make_shared<int>(0)) {}

    void cut()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Owner and token go under one lock, so post() sees both or neither.
        m_owner = nullptr;
        m_alive.reset();
    }

    void onSourceLocations(const std::vector<CLocation>& locations) override
    {
        // The batch is captured by copy because the closure may run after the source's call has
        // returned and its vector is gone.
        post([locations](CLocationManager* m) { m->deliverLocations(locations); });
    }
    void onSourceAuthorization(int status) override
    {
        post([status](CLocationManager* m) { m->deliverAuthorization(status); });
    }
    void onSourceError(int error) override
    {
        post([error](CLocationManager* m) { m->deliverError(error); });
    }

private:
    template <class F>
    void post(F fn)
    {
        // Held until the closure is queued, so cut() cannot clear the token between the owner
        // check and the copy of the token.
        std::unique_lock<std::mutex> lock(m_lock);
        CLocationManager* owner = m_owner;
        if (owner == nullptr) {
            return;
        }
        if (m_loop == nullptr) {
            // The delegate may destroy the manager during this call; its destructor takes the same
            // non-recursive mutex in cut() and would deadlock if it were still held.
            lock.unlock();
            fn(owner);
            return;
        }
        // The owner token dies with the manager, so a report still queued then is dropped.
        std::weak_ptr<int> alive = m_alive;
        m_loop->postFromAnyThread([owner, fn]() { fn(owner); }, ui::Owner(alive));
    }

    std::mutex m_lock;
    CLocationManager* m_owner;
    ui::MainLoop* m_loop;
    std::shared_ptr<int> m_alive;
};

void CLocationManager::setDefaultSource(std::shared_ptr<ILocationSource> source)
{
    std::lock_guard<std::mutex> lock(g_defaultLock);
    g_default = std::move(source);
}

std::shared_ptr<ILocationSource> CLocationManager::defaultSource()
{
    std::lock_guard<std::mutex> lock(g_defaultLock);
    // Built on first use, and again after a reset to null; later callers share that one instance.
    if (g_default == nullptr) {
        g_default = std::make_shared<CScriptedLocationSource>();
    }
    return g_default;
}

CLocationManager::CLocationManager() : CLocationManager(defaultSource(), ui::MainLoop::current()) {}

CLocationManager::CLocationManager(std::shared_ptr<ILocationSource> source, ui::MainLoop* loop)
    : m_source(source != nullptr ? std::move(source) : defaultSource()), m_loop(loop),
      m_listener(std::make_shared<Listener>(this, loop))
{
    // Done in the body, once all members are initialised, since a source may report as soon as it
    // has the listener.
    m_source->attach(m_listener);
}

CLocationManager::~CLocationManager()
{
    m_listener->cut();
    if (m_updating) {
        m_source->stopUpdates(m_listener);
    }
    m_source->detach(m_listener);
}

void CLocationManager::startUpdatingLocation()
{
    if (!m_updating) {
        // Set before the source is called: without a loop, a source that reports at once would
        // otherwise have its first batch dropped by deliverLocations().
        m_updating = true;
        m_source->startUpdates(m_listener);
    }
}

void CLocationManager::stopUpdatingLocation()
{
    if (m_updating) {
        m_updating = false;
        m_source->stopUpdates(m_listener);
    }
}

int CLocationManager::authorizationStatus() const { return m_source->authorizationStatus(); }

void CLocationManager::deliverLocations(const std::vector<CLocation>& locations)
{
    // Fixes posted before a stop arrive after it: the service reports none then.
    if (!m_updating) {
        return;
    }
    std::vector<CLocation> passed;
    passed.reserve(locations.size());
    for (const CLocation& loc : locations) {
        // Distance is measured from the last valid fix passed on, not from the last one received.
        // With a filter of 10 and fixes at 0, 6 and 12 metres along a line, 0 passes, 6 is dropped
        // and 12 passes. An invalid fix skips the filter and never becomes the reference.
        if (m_distanceFilter > 0 && m_hasLast && loc.horizontalAccuracy >= 0 &&
            loc.distanceFrom(m_last) < m_distanceFilter) {
            continue;
        }
        passed.push_back(loc);
        if (loc.horizontalAccuracy >= 0) {
            m_last = loc;
            m_hasLast = true;
        }
    }
    // A batch that the filter empties causes no callback.
    if (!passed.empty() && m_delegate != nullptr) {
        m_delegate->locationManagerDidUpdateLocations(*this, passed);
    }
}

void CLocationManager::deliverAuthorization(int status)
{
    if (m_delegate != nullptr) {
        m_delegate->locationManagerDidChangeAuthorizationStatus(*this, status);
    }
}

void CLocationManager::deliverError(int error)
{
    // Errors need running updates, whereas authorisation changes pass whether or not the manager
    // is updating.
    if (m_updating && m_delegate != nullptr) {
        m_delegate->locationManagerDidFailWithError(*this, error);
    }
}
