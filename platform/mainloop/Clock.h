#pragma once

namespace ui {

// Where the screens read time: wall seconds since 1970 for dates, monotonic
// seconds for timers, fades and motion samples.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double wallSeconds() const = 0;
    virtual double monotonicSeconds() const = 0;
};

}  // namespace ui
