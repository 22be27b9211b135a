/*
 * Checks that SystemClock's monotonic reading keeps rising when the 32-bit platform tick wraps
 * past zero.
 */
#include <gtest/gtest.h>

#include "platform/mainloop/SystemClock.h"
#include "systemlib/system/systemapi.h"

using namespace ui;

TEST(SystemClock, FollowsThePlatformTestClockAcrossTheTickWrap) {
    SysTestClockInstall(0xFFFFFF00u, 1700000000);
    SystemClock clock;
    EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 0.0);
    SysTestClockAdvance(0x200);  // crosses the wrap
    // 0x200 is 512 ticks of 1 ms; the raw tick went from 0xFFFFFF00 to 0x100.
    EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 0.512);
    EXPECT_DOUBLE_EQ(clock.wallSeconds(), double(SysGetTime()));
    SysTestClockRemove();
}
