/*
 * Keeps one current acceleration and hands it to listeners, each on a repeating timer of its own.
 * Setting a new value calls nobody; a listener sees it at its next tick.
 */
#include "platform/ui/Motion.h"

#include <algorithm>

namespace ui {

Motion& Motion::shared() {
    static Motion m;
    return m;
}

void Motion::setAcceleration(double x, double y, double z) {
    m_current.x = x;
    m_current.y = y;
    m_current.z = z;
}

int Motion::startUpdates(MainLoop& loop, double interval, std::function<void(const Sample&)> fn, Owner owner) {
    const int id = m_next++;
    MainLoop* lp = &loop;
    auto timer = loop.scheduleTimer(
        interval > 0 ? interval : 0.1, true,
        [this, lp, fn = std::move(fn)] {
            // The time is stamped on a copy, so m_current keeps its own timestamp.
            Sample s = m_current;
            s.timestamp = lp->now();
            fn(s);
        },
        std::move(owner));
    m_listeners.push_back({id, timer});
    return id;
}

void Motion::stopUpdates(int handle) {
    // The timer must be stopped before its entry goes; an unknown handle changes nothing.
    for (auto& l : m_listeners)
        if (l.id == handle) l.timer->invalidate();
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [handle](const Listener& l) { return l.id == handle; }),
                      m_listeners.end());
}

}  // namespace ui
