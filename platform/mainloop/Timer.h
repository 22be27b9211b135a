#pragma once

#include <cstdint>
#include <functional>

#include "platform/mainloop/Owner.h"

namespace ui {

class MainLoop;

// A one-shot or repeating timer of the main loop. The loop keeps it while it is
// valid; the holder only keeps it to invalidate it.
class Timer {
public:
    Timer(double interval, bool repeats, Owner owner, std::function<void()> fn);
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    double fireTime() const { return m_due; }
    uint64_t fireCount() const { return m_count; }

private:
    friend class MainLoop;
    double m_interval;
    bool m_repeats;
    Owner m_owner;
    std::function<void()> m_fn;
    bool m_valid = true;
    double m_start = 0;
    double m_due = 0;
    uint64_t m_count = 0;
    uint64_t m_seq = 0;
};

}  // namespace ui
