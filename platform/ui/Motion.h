#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/mainloop/MainLoop.h"

namespace ui {

// Accelerometer samples in g, delivered on the main loop at the interval each
// listener asks for. Hosts set the acceleration (the window host from keys,
// tests directly); lying flat face up reads (0, 0, -1).
class Motion {
public:
    struct Sample {
        double x = 0, y = 0, z = -1;
        double timestamp = 0;
    };

    static Motion& shared();

    void setAcceleration(double x, double y, double z);
    Sample current() const { return m_current; }
    // Starts samples every `interval` seconds; answers a handle for stop.
    int startUpdates(MainLoop& loop, double interval, std::function<void(const Sample&)> fn, Owner owner = {});
    void stopUpdates(int handle);
    size_t listeners() const { return m_listeners.size(); }

private:
    struct Listener {
        int id;
        std::shared_ptr<Timer> timer;
    };
    Sample m_current;
    std::vector<Listener> m_listeners;
    int m_next = 1;
};

}  // namespace ui
