// The driver's flat functions on the process-wide session, the one-shot
// maker commands, freeing decoded tour values and the adapter's vehicle id.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MakerScriptedAdapter.h"
#include "core/link/driver/CObd2Session.h"
#include "core/link/driver/Obd2Lib.h"
#include "systemlib/system/systemapi.h"

namespace {

// Every test here starts and ends without a process-wide session, so no test depends on what ran
// before it. The session holds a pointer to abortFlag, which is why it is released in TearDown,
// while the fixture still exists.
class FlatInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(1000, 1700000000);
        // Waits inside the driver advance the test clock instead of real time, so timeouts in
        // these tests cost nothing.
        SysTestClockSetInstantSleep(1);
        // Drops a session another test in the same process may have left; the "without a session"
        // answers depend on it. Releasing when there is none is allowed.
        Obd2LibRelease();
    }
    void TearDown() override
    {
        Obd2LibRelease();
        SysTestClockRemove();
    }
    int32_t abortFlag = 0;
};

// One flat call with its two expected answers. noDriver is checked twice: before any open, and
// after an open with a null transport.
struct Row {
    const char* name;
    std::function<int()> call;
    int noSession;   // before Obd2LibInit
    int noDriver;    // after Obd2LibInit, before Obd2LibOpen
};

std::vector<Row> Rows()
{
    // The lambdas run after Rows() has returned and capture nothing, so their buffers must be
    // static. They are shared by all the calls of Rows().
    static char vin[20];
    static char id[32];
    static tagObd2PidResult_t list{};
    static int32_t count = 0;
    static uint16_t* codes = nullptr;
    // A null argument is looked at only once a session exists: ReadVin(null) gives -1 without one
    // and -4 after Init. Calls that count or ask yes/no give 0 without a session. The 252 of the
    // supported-list calls is the same -4 in an unsigned byte: 256 - 4 = 252.
    return {
        {"InitAdapter", [] { return Obd2LibInitAdapter(); }, -1, -1},
        {"DetectProtocol", [] { return Obd2LibDetectProtocol(); }, -1, -1},
        {"DeviceSetX28", [] { return Obd2LibDeviceSetX28(); }, -1, -1},
        {"DeviceGetID", [] { return Obd2LibDeviceGetID(id); }, -1, -1},
        {"DeviceSetTime", [] { return Obd2LibDeviceSetTime(5); }, -1, -1},
        {"DeviceSetSwitchX08", [] { return Obd2LibDeviceSetSwitchX08(1); }, -1, -1},
        {"ReadVin", [] { return Obd2LibReadVin(vin); }, -1, -1},
        {"ReadVin(null)", [] { return Obd2LibReadVin(nullptr); }, -1, -4},
        {"ReadMode1Pid0C", [] { return Obd2LibReadMode1Pid0C(&list); }, -1, -1},
        {"ReadMode1Pid30", [] { return Obd2LibReadMode1Pid30(&list); }, 0, -1},
        {"ReadMode2Pid30", [] { return Obd2LibReadMode2Pid30(&list); }, 0, -1},
        {"ReadMode2Voltage", [] { return Obd2LibReadMode2Voltage(&list); }, -1, -1},
        {"ReadMode1Pid0C(null)", [] { return Obd2LibReadMode1Pid0C(nullptr); }, -1, -4},
        {"CountMode1PidEcus", [] { return Obd2LibCountMode1PidEcus(&list, 0x0C); }, 0, 0},
        {"CountMode1PidEcus(null)", [] { return Obd2LibCountMode1PidEcus(nullptr, 0x0C); }, 0, -4},
        {"ReadTroubleCodes", [] { return Obd2LibReadTroubleCodes(&count, &codes); }, -1, -1},
        {"ReadTroubleCodes(null)", [] { return Obd2LibReadTroubleCodes(&count, nullptr); }, -1, -4},
        {"ClearTroubleCodes", [] { return Obd2LibClearTroubleCodes(); }, -1, -1},
        {"IsLegacyProtocol", [] { return Obd2LibIsLegacyProtocol(); }, 0, 0},
        {"IsCanProtocol", [] { return Obd2LibIsCanProtocol(); }, 0, 0},
        {"CountO2Sensors", [] { return Obd2LibCountO2Sensors(); }, 0, 0},
        {"GetO2SensorNo", [] { return Obd2LibGetO2SensorNo(0); }, 0, 0},
        {"GetMode5Supported(null)", [] { return static_cast<int>(Obd2LibGetMode5Supported(nullptr, 0)); }, 0, 252},
        {"GetMode6Supported(null)", [] { return static_cast<int>(Obd2LibGetMode6Supported(nullptr, 0)); }, 0, 252},
        {"GetCanMode6Supported(null)", [] { return static_cast<int>(Obd2LibGetCanMode6Supported(nullptr, 0)); }, 0, 252},
        {"GetMode6Supported", [] { return static_cast<int>(Obd2LibGetMode6Supported(&list, 0)); }, 0, 0},
        {"ReadMode6Test(null)", [] { return Obd2LibReadMode6Test(1, nullptr); }, -1, -4},
        {"ReadPendingTroubleCodes", [] { return Obd2LibReadPendingTroubleCodes(&count, &codes); }, -1, -1},
        {"CountMode9Ecus", [] { return Obd2LibCountMode9Ecus(&list, 2); }, 0, 0},
        {"ReadCalId", [] { return Obd2LibReadCalId(&list); }, -1, -1},
    };
}

TEST_F(FlatInterface, AnswersWithoutSessionAndWithoutDriver)
{
    // Must run before Obd2LibInit, as nothing later in this test releases the session again.
    for (const Row& row : Rows()) EXPECT_EQ(row.noSession, row.call()) << row.name << " without a session";
    ASSERT_EQ(0, Obd2LibInit(&abortFlag));
    for (const Row& row : Rows()) EXPECT_EQ(row.noDriver, row.call()) << row.name << " without a driver";
    // Opening with no transport leaves the session without a driver.
    EXPECT_EQ(0, Obd2LibOpen(nullptr));
    for (const Row& row : Rows()) EXPECT_EQ(row.noDriver, row.call()) << row.name << " after Open(null)";
}

TEST_F(FlatInterface, LifecycleAnswers)
{
    MakerScriptedAdapter adapter;
    // A usable adapter does not help: opening needs a session from Obd2LibInit first.
    EXPECT_EQ(-1, Obd2LibOpen(&adapter));
    EXPECT_EQ(-4, Obd2LibInit(nullptr));
    ASSERT_NE(nullptr, Obd2LibGetSession());  // created even though the flag was refused
    // Init on the session left by the refused call succeeds, so a caller can simply retry with a
    // valid flag.
    EXPECT_EQ(0, Obd2LibInit(&abortFlag));
    EXPECT_EQ(0, Obd2LibRelease());
    EXPECT_EQ(nullptr, Obd2LibGetSession());
    // A second release is no error; SetUp and TearDown rely on this.
    EXPECT_EQ(0, Obd2LibRelease());
}

TEST_F(FlatInterface, OpenedSessionDrivesTheAdapter)
{
    MakerScriptedAdapter adapter;
    adapter.answers["ATX01 42"] = "OK";
    ASSERT_EQ(0, Obd2LibInit(&abortFlag));
    ASSERT_EQ(0, Obd2LibOpen(&adapter));
    EXPECT_EQ(0, Obd2LibDeviceSetTime(42));
    // The whole list is compared, which also proves that Init and Open write nothing to the
    // adapter by themselves.
    EXPECT_EQ(std::vector<std::string>{"ATX01 42"}, adapter.writes);
    // The caller's abort flag reaches the driver: nothing more is sent.
    abortFlag = 1;
    // The same command succeeded a moment ago, so only the flag can make it fail.
    EXPECT_EQ(-1, Obd2LibDeviceSetTime(42));
    EXPECT_EQ(1u, adapter.writes.size());
    // A second open replaces the driver; a null one leaves none.
    abortFlag = 0;
    ASSERT_EQ(0, Obd2LibOpen(&adapter));
    EXPECT_EQ(0, Obd2LibDeviceSetTime(42));
    ASSERT_EQ(0, Obd2LibOpen(nullptr));
    EXPECT_EQ(-1, Obd2LibInitAdapter());
}

TEST_F(FlatInterface, OneShotCommandsUseATemporarySession)
{
    MakerScriptedAdapter adapter;
    adapter.answers["ATX08"] = "OK";
    adapter.answers["ATX28 2000,50"] = "OK";
    adapter.answers["ATX03"] = "ID-7";
    // A nonzero switch value sends ATX08, zero sends ATX09, as the silent adapter below shows.
    EXPECT_EQ(0, Obd2LibOneShotDeviceSetSwitchX08(&adapter, 1));
    EXPECT_EQ(0, Obd2LibOneShotDeviceSetX28(&adapter));
    char id[32];
    EXPECT_EQ(0, Obd2LibOneShotDeviceGetID(&adapter, id));
    EXPECT_STREQ("ID-7", id);
    EXPECT_EQ(nullptr, Obd2LibGetSession());  // the global session is not touched

    struct Finish : IObd2DevicesoftWareUpdateListener {
        // Starts at 0 so that the -1 checked below proves OnFinish was called.
        int result = 0;
        void OnProgress(int32_t) override {}
        void OnFinish(int32_t r) override { result = r; }
    } finish;
    EXPECT_EQ(-1, Obd2LibOneShotDeviceUpdateSoftware(&adapter, &finish, "fw.bin"));
    EXPECT_EQ(-1, finish.result);

    // A silent adapter: the driver's failure comes back, the transport stays open.
    MakerScriptedAdapter silent;
    silent.silent = true;
    EXPECT_EQ(-1, Obd2LibOneShotDeviceSetSwitchX08(&silent, 0));
    // Exactly one write: a command without an answer is not repeated.
    EXPECT_EQ(std::vector<std::string>{"ATX09"}, silent.writes);
    EXPECT_EQ(0, silent.closes);
}

TEST(FreeValues, FreesOnlyBuffersTheDecoderCanHaveMade)
{
    // The trailing () zeroes all four elements, so fields not set below are 0 or null.
    auto* values = new tagObd2DeviceValue_t[4]();
    values[0].uiKind = 1;
    values[0].uiPid = 0x0C;
    values[0].values.nCount = 1;
    values[0].values.pData = new uint8_t[8]();
    // Lives on the stack, so an attempt to free it is caught at once.
    uint8_t foreign[8] = {};
    values[1].uiKind = 1;
    values[1].uiPid = 0x50;  // no decoder gives PID 50 a buffer: not touched
    values[1].values.pData = foreign;
    // Kind 7 carries trouble codes as an array of uint16_t, unlike the value structures of kind 1,
    // so the kind decides how a buffer is freed.
    values[2].uiKind = 7;
    values[2].values.nCount = 2;
    values[2].values.pData = new uint16_t[2]{0x0133, 0x0134};
    values[3].uiKind = 9;
    values[3].values.pData = foreign;
    tagObd2DeviceValue_t* keep = values;
    // The array itself is freed too; the sanitizers check that nothing leaks
    // and nothing foreign is freed.
    Obd2LibFreeValues(4, keep);
    // A failed download leaves count 0 and a null array, and callers may pass these on unchecked.
    Obd2LibFreeValues(0, nullptr);
}

TEST(VehicleId, Base62OfTheUuidWords)
{
    _taguuid_t uuid{};
    // Eight characters and the terminator.
    char out[9];
    Obd2UuidToBase62(&uuid, out);
    EXPECT_STREQ("00000000", out);
    // Each 16-bit word gives one character, its remainder by 62. Here 63 % 62 = 1 in the first
    // place, and the other seven words are 0. Words that differ by 62 give the same character, so
    // the id cannot be turned back into the UUID.
    uuid.Data1 = 63;
    Obd2UuidToBase62(&uuid, out);
    EXPECT_STREQ("10000000", out);
    uuid.Data1 = 0x12345678;
    uuid.Data2 = 0x9ABC;
    uuid.Data3 = 0xDEF0;
    // The digits run 0-9, A-Z, a-z, and the low word of Data1 comes first: 0x5678 % 62 = 2 gives
    // '2', 0x1234 % 62 = 10 gives 'A', 0x9ABC gives 56 = 'u', 0xDEF0 gives 32 = 'W'. Data4 is read
    // in pairs, low byte first: 0x0201 % 62 = 17 gives 'H', and 0x0807 % 62 = 9 gives the last
    // '9'.
    for (int i = 0; i < 8; ++i) uuid.Data4[i] = static_cast<uint8_t>(i + 1);
    Obd2UuidToBase62(&uuid, out);
    EXPECT_STREQ("2AuWHZr9", out);
}

}  // namespace
