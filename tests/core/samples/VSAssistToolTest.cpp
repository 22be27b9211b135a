// The run tools over vehicle samples: times, distance and warm-up from the
// speed between samples, the speed PID gate, restarts.
#include <gtest/gtest.h>

#include <cstring>

#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/foundation/CommonTools.h"

using namespace Obd2Core;

TEST(VSAssistTools, TimesDistanceAndWarmUpFromSpeedSamples)
{
    uint8_t speedPid[33] = {};
    SetPidSupportBit(speedPid, 0x0D);
    uint8_t rpmOnly[33] = {};
    SetPidSupportBit(rpmOnly, 0x0C);
    CVSAssistToolDriveTime drive;
    CVSAssistToolIdleTime idle;
    CVSAssistToolDriveDistance distance;
    CVSAssistToolHeartCarTime warm;
    CVSAssistToolAccSpeed acc;
    IVSAssistToolProtocol* tools[] = {&drive, &idle, &distance, &warm, &acc};
    for (auto* t : tools) t->Begin(speedPid);
    // (time ms, speed km/h): stand 3 s, roll off, drive at 36 km/h for 2 s, stop.
    struct Sample {
        uint32_t t;
        int speed;
    } samples[] = {{0, 0}, {1000, 0}, {3000, 0}, {4000, 36}, {5000, 36}, {6000, 36}, {7000, 0}};
    tagVSDAValues_t v;
    std::memset(&v, 0, sizeof(v));
    for (const Sample& s : samples) {
        v.ucPid0D = static_cast<uint8_t>(s.speed);
        for (auto* t : tools) ASSERT_EQ(t->AddSample(&v, speedPid, 1, s.t), 0);
    }
    EXPECT_EQ(drive.GetTime(), 4000) << "every step with movement at either end";
    EXPECT_EQ(idle.GetTime(), 3000);
    EXPECT_EQ(warm.GetTime(), 4000) << "standing until the first sample above 0";
    // 0.5 s of 0->36 km/h ramps twice (5 m each) and 2 s at 10 m/s.
    EXPECT_EQ(distance.GetDistance(), 3000);
    EXPECT_FLOAT_EQ(acc.GetAccSpeed(), -10.0f);
    // A sample without the speed PID is not a step.
    v.ucPid0D = 100;
    EXPECT_EQ(drive.AddSample(&v, rpmOnly, 1, 9000), 10);
    EXPECT_EQ(drive.GetTime(), 4000);
    EXPECT_EQ(drive.AddSample(nullptr, speedPid, 1, 9000), -4);
    // The tick wraps between two samples.
    drive.Begin(speedPid);
    drive.AddSample(&v, speedPid, 1, 0xFFFFFF00u);
    drive.AddSample(&v, speedPid, 1, 0x100u);
    EXPECT_EQ(drive.GetTime(), 0x200);
    // After End the next sample starts a new step chain (nothing between).
    drive.End();
    drive.AddSample(&v, speedPid, 1, 0x5000u);
    EXPECT_EQ(drive.GetTime(), 0x200);
}
