// The data-access manager against the simulated adapter, stepped by hand on
// the test thread with the test clock: link waiting, initialisation pacing,
// the maker adapter's setup, the no-answer limit, requests and device commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "VehicleTestSupport.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/IVDAKestrovaneCallback.h"
#include "core/link/driver/Obd2Lib.h"

using namespace vehicle_test;
using Obd2Core::CVDAMgr;

namespace {

// Notes how many commands the adapter had received at each OnDeviceReady. That number places the
// callback within the command list.
class CReadyCounter : public Obd2Core::IVDAKestrovaneCallback {
public:
    explicit CReadyCounter(adapter_sim::CSimAdapterStream* stream) : m_stream(stream) {}
    int OnDeviceReady() override
    {
        commandsAtReady.push_back(AdapterCommands(*m_stream).size());
        return 0;
    }
    std::vector<size_t> commandsAtReady;

private:
    adapter_sim::CSimAdapterStream* m_stream;
};

// No worker thread here: the manager moves on when a test calls Pump, and time passes when a test
// sets the clock or a driver call sleeps. That makes exact millisecond limits testable.
class VDAMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(100000, 1700000000);
        SysTestClockSetInstantSleep(1);
    }
    // The manager opens the transport in its constructor, so the link state has to be set before
    // that. With the link up it starts in state 2, otherwise in state 1.
    void Make(const char* name = "YARX", int linkUp = 1, bool withConfig = false)
    {
        stream = std::make_unique<adapter_sim::CSimAdapterStream>(SimSettings(name));
        stream->SetLinkUp(linkUp);
        chunnel = std::make_unique<adapter_sim::CSimChunnel>(stream.get());
        ready = std::make_unique<CReadyCounter>(stream.get());
        // The config has to be loaded before the manager gets its pointer. The other tests pass
        // null and run without one.
        if (withConfig) {
            WriteConfig(dir.path);
            tools.SetConfigFilePath((dir.path / "config.ini").c_str());
            config.Init(&tools);
        }
        vda = std::make_unique<CVDAMgr>(withConfig ? &config : nullptr, chunnel.get(), ready.get());
    }
    void TearDown() override
    {
        // The manager goes first, because its destructor still closes the chunnel, which in turn
        // uses the stream.
        vda.reset();
        config.Uninit();
        chunnel.reset();
        stream.reset();
        SysTestClockRemove();
    }
    // Expects state 2: one Pump then runs the whole initialisation and ends in state 3.
    void Connect()
    {
        int connected = 0;
        ASSERT_EQ(0, vda->Pump(&connected));
        ASSERT_EQ(1, connected);
        ASSERT_EQ(3, vda->GetState());
    }
    size_t CommandCount() { return AdapterCommands(*stream).size(); }

    CTempDir dir;
    Obd2Core::CToolBox tools;
    Obd2Core::CConfigCtrl config;
    std::unique_ptr<adapter_sim::CSimAdapterStream> stream;
    std::unique_ptr<adapter_sim::CSimChunnel> chunnel;
    std::unique_ptr<CReadyCounter> ready;
    std::unique_ptr<CVDAMgr> vda;
};

TEST_F(VDAMgr, TransportThatDoesNotOpenWaitsForReopen)
{
    Make("YARX", 0);
    EXPECT_EQ(1, vda->GetState());
    // Set to 7 so that the 0 checked below must have been written by Pump.
    int connected = 7;
    EXPECT_EQ(0, vda->Pump(&connected));
    EXPECT_EQ(0, connected);
    EXPECT_EQ(1, vda->GetState());
    stream->SetLinkUp(1);
    // The transport spaces its attempts: not before 5,999 ms have passed.
    SysTestClockAdvance(5000);
    // 5,000 ms are too few for another attempt; the next 1,000 make 6,000 and pass the limit.
    vda->Pump(&connected);
    EXPECT_EQ(1, vda->GetState());
    SysTestClockAdvance(1000);
    vda->Pump(&connected);
    // Opening the transport takes a step of its own, so connected stays 0 here and the next Pump
    // does the initialisation.
    EXPECT_EQ(2, vda->GetState());
    EXPECT_EQ(0, connected);
    Connect();
}

TEST_F(VDAMgr, InitialisationIsRetriedOnlyAfter1001Ms)
{
    Make();
    ASSERT_EQ(2, vda->GetState());
    // Enough dropped answers to make the whole attempt fail while the link itself stays up, so the
    // state remains 2.
    stream->InjectFault(adapter_sim::SIM_FAULT_DROP_ANSWER, 1000);
    int connected = 0;
    vda->Pump(&connected);
    EXPECT_EQ(2, vda->GetState());
    // Waiting for the dropped answers has moved the clock, and the pause counts from the end of
    // the attempt, so the tick is read after Pump.
    const uint32_t attemptEnd = SysGetTickCount();
    const size_t afterFirst = CommandCount();
    EXPECT_GT(afterFirst, 0u);
    // Three steps against one limit: at once and after 1,000 ms nothing is sent, after 1,001 ms
    // the next attempt begins.
    vda->Pump(&connected);
    SysTestClockSetTick(attemptEnd + 1000);
    vda->Pump(&connected);
    EXPECT_EQ(afterFirst, CommandCount()) << "no attempt within 1,000 ms";
    SysTestClockSetTick(attemptEnd + 1001);
    vda->Pump(&connected);
    EXPECT_GT(CommandCount(), afterFirst);
    EXPECT_EQ(2, vda->GetState());
    EXPECT_EQ(0, connected);
}

TEST_F(VDAMgr, LinkDownDuringInitialisationGoesBackToWaiting)
{
    Make();
    // The transport was open already, so the loss shows up inside the initialisation, which has to
    // fall back to 1 and not retry in 2.
    stream->SetLinkUp(0);
    int connected = 0;
    vda->Pump(&connected);
    EXPECT_EQ(1, vda->GetState());
}

TEST_F(VDAMgr, MakerAdapterGetsItsSetupInOrder)
{
    Make("YARX", 1, true);
    Connect();
    const std::vector<std::string> all = AdapterCommands(*stream);
    std::vector<std::string> maker;
    for (const std::string& c : all)
        if (c.rfind("ATX", 0) == 0 && c.rfind("ATX31", 0) != 0) maker.push_back(c);
    ASSERT_GE(maker.size(), 6u);
    EXPECT_EQ(0u, maker[0].rfind("ATX01 ", 0)) << maker[0];
    EXPECT_EQ("ATX03", maker[1]);
    // The clock is the test clock's local time.
    EXPECT_EQ("ATX01 " + std::to_string(SysGetTime()).substr(0, 4), maker[0].substr(0, 10));
    // The settings come last. Counting from the end keeps the comparison independent of how many
    // commands lie between the id and them.
    const std::vector<std::string> tail(maker.end() - 4, maker.end());
    EXPECT_EQ((std::vector<std::string>{"ATX11 7", "ATX05 010", "ATX05 101", "ATX05 211"}), tail);
    // OnDeviceReady came between the id and the settings.
    ASSERT_EQ(1u, ready->commandsAtReady.size());
    // A count of commands is also the index of the next one. If ATX03 has index 9 and the callback
    // came at 10, then 10 > 9 shows that ATX03 was already sent, and ATX11 must have index 10 or
    // higher.
    const size_t atReady = ready->commandsAtReady[0];
    const auto idPos = std::find(all.begin(), all.end(), "ATX03") - all.begin();
    const auto x11Pos = std::find(all.begin(), all.end(), "ATX11 7") - all.begin();
    EXPECT_GT(atReady, static_cast<size_t>(idPos));
    EXPECT_LE(atReady, static_cast<size_t>(x11Pos));
    char id[32];
    // Filled with x, so the terminator that strlen finds has to come from DeviceGetID.
    std::memset(id, 'x', sizeof(id));
    EXPECT_EQ(0, vda->DeviceGetID(id));
    EXPECT_NE(0, id[0]);
    EXPECT_LT(std::strlen(id), 32u);
}

TEST_F(VDAMgr, OtherAdaptersGetNoMakerCommandsButDeviceCommandsPass)
{
    Make("OBDII");
    Connect();
    for (const std::string& c : AdapterCommands(*stream)) EXPECT_NE(0u, c.rfind("ATX", 0)) << c;
    // OnDeviceReady belongs to the maker adapter's setup and does not come for others, although
    // they reach state 3 as well.
    EXPECT_TRUE(ready->commandsAtReady.empty());
    char id[32];
    std::memset(id, 'x', sizeof(id));
    EXPECT_EQ(0, vda->DeviceGetID(id));
    EXPECT_STREQ("", id);
    // Asked for in state 3, a device command goes to the driver at the next step.
    EXPECT_EQ(0, vda->DeviceSetX28());
    // The call only notes the command; this Pump is what sends it.
    int connected = 0;
    vda->Pump(&connected);
    const std::vector<std::string> after = AdapterCommands(*stream);
    EXPECT_NE(after.end(), std::find(after.begin(), after.end(), "ATX28 2000,50"));
}

TEST_F(VDAMgr, DeviceCommandsOutsideStateThreeAreRefused)
{
    // With the link down the manager stays in state 1, where all four calls return -1.
    Make("YARX", 0);
    char id[32];
    EXPECT_EQ(-1, vda->DeviceSetX28());
    EXPECT_EQ(-1, vda->DeviceGetID(id));
    EXPECT_EQ(-1, vda->DeviceSetSwitchX08(1));
    EXPECT_EQ(-1, vda->DeviceUpdateSoftware(nullptr, "/tmp/fw.bin"));
}

TEST_F(VDAMgr, RequestsFailingFor12000MsKeepTheConnection12001MsDoNot)
{
    Make();
    Connect();
    int connected = 0;
    // The limit runs from the last moment the failed flag was seen clear. The Pump after this line
    // sees it clear at the same tick, so the limits below count from here.
    const uint32_t lastClear = SysGetTickCount();
    vda->Pump(&connected);  // sees the flag clear now
    chunnel->SetReqFailed(1);
    SysTestClockSetTick(lastClear + 12000);
    vda->Pump(&connected);
    EXPECT_EQ(3, vda->GetState());
    EXPECT_EQ(1, connected);
    // 12,000 ms are still within the limit and one more is not. The manager then stops its actors
    // and falls back to 2, not 1, because the link is not lost.
    SysTestClockSetTick(lastClear + 12001);
    vda->Pump(&connected);
    EXPECT_EQ(2, vda->GetState());
    EXPECT_EQ(0, connected);
    EXPECT_EQ(0, vda->GetSensor()->IsStarted());
    // The next initialisation clears the flag and connects again.
    vda->Pump(&connected);
    // The clock was not moved in between, so the pause between failed initialisations does not
    // hold up this one.
    EXPECT_EQ(3, vda->GetState());
    EXPECT_EQ(0, chunnel->GetReqFailed());
}

// The 12 s of failing requests count from the connection itself: a car whose
// first answer after connecting is missing (a PID it lists but never sends)
// keeps its connection, at the first connect long after the start and at a
// reconnection alike. Counted from an older moment, such a car was dropped
// at its first request and never stayed connected again.
TEST_F(VDAMgr, TheFailingTimeCountsFromTheConnection)
{
    Make();
    {
        std::lock_guard<std::recursive_mutex> lock(stream->Lock());
        stream->Adapter().SetUnansweredPid(0x01);
    }
    // The connection is made a minute after the manager was built, so a time kept from
    // construction would already be past the 12 s.
    SysTestClockSetTick(SysGetTickCount() + 60000);
    // The first round is the first connection, the other two are reconnections.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("connection " + std::to_string(round + 1));
        Connect();
        const uint32_t connectedAt = SysGetTickCount();
        // The first request after connecting fails and sets the flag, although no Pump has seen it
        // clear since then.
        ASSERT_NE(0, vda->Execute(1, Pids({0x01}).data()));
        ASSERT_EQ(1, chunnel->GetReqFailed());
        int connected = 0;
        SysTestClockSetTick(connectedAt + 12000);
        vda->Pump(&connected);
        EXPECT_EQ(3, vda->GetState());
        EXPECT_EQ(1, connected);
        // Still nothing answered: the link is reopened as before.
        SysTestClockSetTick(connectedAt + 12001);
        vda->Pump(&connected);
        ASSERT_EQ(2, vda->GetState());
        // Moves well past 12 s again, so the next round would fail if the old moment were still in
        // use.
        SysTestClockSetTick(connectedAt + 30000);
    }
}

TEST_F(VDAMgr, LostLinkReturnsToWaitingAndStopsTheActors)
{
    Make();
    Connect();
    EXPECT_EQ(1, vda->GetSensor()->IsStarted());
    stream->SetLinkUp(0);
    int connected = 1;
    vda->Pump(&connected);
    // A lost link leads to 1, where the transport must be reopened, unlike failing requests, which
    // lead to 2.
    EXPECT_EQ(1, vda->GetState());
    EXPECT_EQ(0, connected);
    EXPECT_EQ(0, vda->GetSensor()->IsStarted());
}

TEST_F(VDAMgr, ExecuteRecordsTheLastRequestAndTheFailedFlag)
{
    Make();
    Connect();
    const Bitmap want = Pids({0x0C, 0x0D});
    ASSERT_EQ(0, vda->Execute(1, want.data()));
    EXPECT_EQ(1, vda->GetLastKind());
    EXPECT_EQ(0, vda->GetLastResult());
    // The request is kept as a copy of its 33 bytes in a buffer of 36, whose last three bytes stay
    // 0.
    EXPECT_EQ(want, Bitmap(vda->GetLastParam(), vda->GetLastParam() + 33));
    for (int i = 33; i < 36; ++i) EXPECT_EQ(0, vda->GetLastParam()[i]);
    tagVSDAValues_t values;
    vda->GetSensor()->GetValues(&values);
    EXPECT_GT(values.usPid0C, 0);

    // Kinds without an actor run nothing and clear the flag.
    for (int kind : {0, 9}) {
        // The flag is set first to show that it gets cleared. Null is accepted here because no
        // actor reads the content.
        chunnel->SetReqFailed(1);
        EXPECT_EQ(0, vda->Execute(kind, nullptr));
        EXPECT_EQ(kind, vda->GetLastKind());
        EXPECT_EQ(0, chunnel->GetReqFailed());
    }

    // Only unsupported PIDs: nothing read, 10, the flag left as it was.
    Bitmap supported(33, 0);
    vda->GetSensor()->GetSupportedPids(supported.data());
    int unsupported = 0;
    // Finds the lowest PID the car does not support, passing over 0x20 and 0x40.
    for (int p = 1; p <= 0x4E && unsupported == 0; ++p)
        if (p != 0x20 && p != 0x40 && !Has(supported.data(), p)) unsupported = p;
    ASSERT_NE(0, unsupported);
    chunnel->SetReqFailed(1);
    // 10 means that nothing was asked. It says nothing about the link, so the flag has to keep the
    // value it had.
    EXPECT_EQ(10, vda->Execute(1, Pids({unsupported}).data()));
    EXPECT_EQ(1, chunnel->GetReqFailed());
    chunnel->SetReqFailed(0);

    // A failing request sets the flag.
    stream->InjectFault(adapter_sim::SIM_FAULT_DROP_ANSWER, 5);
    // A real failure differs from both 0 and 10, is kept as the last result and sets the flag from
    // which the 12 s limit counts.
    const int failed = vda->Execute(1, want.data());
    EXPECT_NE(0, failed);
    EXPECT_NE(10, failed);
    EXPECT_EQ(failed, vda->GetLastResult());
    EXPECT_EQ(1, chunnel->GetReqFailed());
}

TEST_F(VDAMgr, StopFlagMakesPumpDoNothing)
{
    Make();
    vda->SetStopFlag(1);
    int connected = 5;
    // The stop flag is tested before anything else: connected is still set to 0, but the state
    // stays 2 and no command reaches the adapter.
    EXPECT_EQ(10, vda->Pump(&connected));
    EXPECT_EQ(0, connected);
    EXPECT_EQ(2, vda->GetState());
    EXPECT_EQ(0u, CommandCount());
}

TEST_F(VDAMgr, DestructionClosesTheTransportAndEndsTheSession)
{
    Make();
    Connect();
    // Deleting the connected manager closes the transport exactly once and ends the driver
    // session, which the driver's -1 confirms.
    vda.reset();
    EXPECT_EQ(1, chunnel->CloseCount());
    EXPECT_EQ(0, chunnel->IsOpened());
    EXPECT_EQ(-1, Obd2LibInitAdapter());
}

} // namespace
