#pragma once
// For the tests of registries that call their listeners with no lock held
// (online/core/COLListenerCalls.h): a call held inside the listener until
// the test lets it go, and the bound that turns a hang into a failure.
#include <gtest/gtest.h>

#include "tests/WaitKit.h"

namespace listenertest {

// A listener call or a removal that has not come or ended by then hangs: a
// call into a test's listener takes microseconds, also under the thread
// checker on a loaded machine.
inline constexpr double kHangSeconds = 10;

// A call into a listener, held on the calling thread from Enter until the
// test's Release (or the bound); Ended tells whether it has returned.
class CHeldCall {
public:
    // In the listener's call.
    void Enter()
    {
        m_signal.Notify([&] { m_entered = true; });
        EXPECT_TRUE(m_signal.WaitFor("the test's release of the call it holds", [&] { return m_released; },
                                     kHangSeconds));
        m_signal.Notify([&] { m_ended = true; });
    }
    kvtest::Outcome WaitEntered()
    {
        return m_signal.WaitFor("a call into the held listener", [&] { return m_entered; }, kHangSeconds);
    }
    void Release()
    {
        m_signal.Notify([&] { m_released = true; });
    }
    bool Ended()
    {
        std::lock_guard<std::mutex> lock(m_signal.Mutex());
        return m_ended;
    }

private:
    kvtest::Signal m_signal;
    bool m_entered = false;
    bool m_released = false;
    bool m_ended = false;
};

}  // namespace listenertest
