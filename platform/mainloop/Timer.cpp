/*
 * Builds a timer, turning a non-positive interval into a one-shot at zero, so the loop never
 * divides by a zero interval.
 */
#include "platform/mainloop/Timer.h"

#include <utility>

namespace ui {

Timer::Timer(double interval, bool repeats, Owner owner, std::function<void()> fn)
    : m_interval(interval > 0 ? interval : 0), m_repeats(repeats && interval > 0), m_owner(std::move(owner)),
      m_fn(std::move(fn)) {}

}  // namespace ui
