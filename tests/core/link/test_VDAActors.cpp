// The request actors over the driver's flat interface: a scripted car for the
// live and freeze-frame values, a controller with overridden reads for the
// services whose answers are long to script.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VDAScriptedCar.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVDAActorClearTroubleCode.h"
#include "core/link/CVDAActorFreezeFrame.h"
#include "core/link/CVDAActorO2SMonitor.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAActorSpecialMonitor.h"
#include "core/link/CVDAActorTroubleCode.h"
#include "core/link/CVDAActorUnconfirmedTroubleCode.h"
#include "core/link/CVDAActorVehicleInfo.h"
#include "core/link/VSDAAnswer.h"
#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/CObd2Session.h"
#include "core/link/driver/Obd2Lib.h"
#include "systemlib/system/systemapi.h"

namespace {

using Bitmap = std::vector<uint8_t>;

Bitmap Pids(std::initializer_list<int> pids)
{
    Bitmap b(33, 0);
    for (int p : pids) b[static_cast<size_t>((p - 1) / 8)] |= static_cast<uint8_t>(0x80 >> ((p - 1) % 8));
    return b;
}

bool Has(const Bitmap& b, int pid) { return (b[static_cast<size_t>((pid - 1) / 8)] & (0x80 >> ((pid - 1) % 8))) != 0; }

// A configuration whose only span is the one of PID 0C.
class SpanConfig {
public:
    explicit SpanConfig(int spanOf0C)
    {
        dir = std::filesystem::temp_directory_path() /
              ("maker_actors_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "strings.ini") << "[ValueRel]\r\nUnknown=?\r\n";
        std::ofstream(dir / "config.ini") << "[SampleTCSpan]\r\nPid_0x0C=" << spanOf0C
                                          << "\r\n[LanguageFile]\r\nString_CN=strings.ini\r\n";
        toolBox.SetConfigFilePath((dir / "config.ini").c_str());
        config.Init(&toolBox);
    }
    ~SpanConfig()
    {
        config.Uninit();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    Obd2Core::CToolBox toolBox;
    Obd2Core::CConfigCtrl config;
};

class Actors : public ::testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(10000, 1700000000);
        SysTestClockSetInstantSleep(1);
        car.answers = {
            {"0100", "41 00 DB 18 30 01"},  // 01 02 04 05 07 08 0C 0D 13 14 20
            {"0120", "41 20 80 00 00 01"},  // 21 40
            {"0140", "41 40 04 00 00 00"},  // 46
            {"0101", "41 01 83 07 65 04"},
            {"0102", "41 02 01 33"},
            {"0104", "41 04 80"},
            {"0105", "41 05 7B"},
            {"0107", "41 07 80 90"},
            {"0108", "41 08 90 80"},
            {"010C", "41 0C 1A F8"},
            {"010D", "41 0D 37"},
            {"0113", "41 13 33"},
            {"0114", "41 14 90 80"},
            {"0121", "41 21 90 10"},
            {"0146", "41 46 50"},
            {"AT RV", "12.6V"},
            {"020000", "42 00 00 C0 18 00 00"},  // freeze frame: 01 02 0C 0D
            {"020100", "42 01 00 83 07 65 04"},
            {"020200", "42 02 00 01 33"},
            {"020C00", "42 0C 00 0F A0"},
            {"020D00", "42 0D 00 64"},
            {"03", "43 01 33 01 34 01 35"},
            {"07", "47 02 20 00 00 00 00"},
            {"04", "44"},
        };
        ASSERT_EQ(0, Obd2LibInit(&abortFlag));
        ASSERT_EQ(0, Obd2LibOpen(&car));
    }
    void TearDown() override
    {
        Obd2LibRelease();
        SysTestClockRemove();
    }
    std::vector<std::string> SentSince(size_t from) const
    {
        return std::vector<std::string>(car.sent.begin() + static_cast<long>(from), car.sent.end());
    }
    int32_t abortFlag = 0;
    VDAScriptedCar car;
};

TEST_F(Actors, SensorStartReadsSupportAndSensorLayout)
{
    CVDAActorSensor sensor(nullptr);
    EXPECT_EQ(-2, sensor.Execute());
    ASSERT_EQ(0, sensor.Start());
    EXPECT_EQ((std::vector<std::string>{"0100", "0120", "0140", "0113"}), car.sent);
    Bitmap supported(33, 0);
    sensor.GetSupportedPids(supported.data());
    for (int pid : {0x01, 0x0C, 0x13, 0x14, 0x21, 0x42, 0x46}) EXPECT_TRUE(Has(supported, pid)) << pid;
    EXPECT_FALSE(Has(supported, 0x03));
    tagVSDAValues_t v;
    sensor.GetValues(&v);
    EXPECT_EQ(0xDB, v.ucSupport01_20[0]);
    EXPECT_EQ(0x80, v.ucSupport21_40[0]);
    EXPECT_EQ(0x44, v.ucSupport41_60[0]);  // 46 plus the adapter's voltage
    EXPECT_EQ(0x33, v.ucPid13);
}

TEST_F(Actors, SensorReadsInPassOrderAndFillsTheTable)
{
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    const size_t mark = car.sent.size();
    const Bitmap request = Pids({0x01, 0x02, 0x03, 0x07, 0x08, 0x0C, 0x0D, 0x14, 0x21, 0x42, 0x46});
    sensor.SetRequest(request.data());
    ASSERT_EQ(0, sensor.Execute());
    const std::vector<std::string> order = {"0101", "AT RV", "0102", "0108", "0107", "010C",
                                            "010D", "0114", "0121", "0146"};
    EXPECT_EQ(order, SentSince(mark));
    tagVSDAValues_t v;
    sensor.GetValues(&v);
    EXPECT_EQ(0x03, v.ucPid01[0] & 0x7F);
    EXPECT_EQ(0x80, v.ucPid01[0] & 0x80);
    EXPECT_EQ(0x0133, v.usPid02);
    EXPECT_FLOAT_EQ(0.0f, v.stPid06_09[1].fValue1);    // PID 07: 0 %
    EXPECT_FLOAT_EQ(12.5f, v.stPid06_09[1].fValue2);
    EXPECT_FLOAT_EQ(12.5f, v.stPid06_09[2].fValue1);   // PID 08
    EXPECT_EQ(1726, v.usPid0C);
    EXPECT_EQ(55, v.ucPid0D);
    EXPECT_FLOAT_EQ(0.72f, v.stPid14_1B[0].fValue1);
    EXPECT_EQ(0x9010, v.usPid21);  // above 32,767 km: kept unsigned
    EXPECT_NEAR(12.6f, v.fPid42, 1e-4);
    EXPECT_EQ(40, v.sPid46);
    Bitmap requested(33, 0);
    sensor.GetRequestedPids(requested.data());
    EXPECT_TRUE(Has(requested, 0x0C));
    EXPECT_FALSE(Has(requested, 0x03));  // asked for but unsupported
}

// The monitor bytes of PIDs 01 and 41 reach the table as the car sent them: a
// set bit of B 4-6 or of D is a test not complete, B bit 3 a compression-
// ignition engine. (B bit 7 and PID 41's byte A are not kept.)
TEST_F(Actors, MonitorBytesAreKeptAsReceived)
{
    car.answers["0140"] = "41 40 84 00 00 00";  // 41, 46
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    const Bitmap request = Pids({0x01, 0x41});
    sensor.SetRequest(request.data());
    struct Case {
        const char* pid01;
        const char* pid41;
        uint8_t kept01[4];
        uint8_t kept41[4];
    } cases[] = {
        // All supported monitors complete; two codes, lamp on.
        {"41 01 82 07 65 00", "41 41 00 07 65 00", {0x82, 0x07, 0x65, 0x00}, {0x00, 0x07, 0x65, 0x00}},
        // Just cleared: catalyst, evaporative system and oxygen sensor not complete.
        {"41 01 00 07 65 25", "41 41 00 07 65 25", {0x00, 0x07, 0x65, 0x25}, {0x00, 0x07, 0x65, 0x25}},
        // Every test pending; B bit 3 (compression ignition) kept, 7 dropped.
        {"41 01 FF FF FF FF", "41 41 FF FF FF FF", {0xFF, 0x7F, 0xFF, 0xFF}, {0x00, 0x7F, 0xFF, 0xFF}},
        {"41 01 03 71 81 80", "41 41 00 12 81 01", {0x03, 0x71, 0x81, 0x80}, {0x00, 0x12, 0x81, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid01);
        car.answers["0101"] = c.pid01;
        car.answers["0141"] = c.pid41;
        ASSERT_EQ(0, sensor.Execute());
        tagVSDAValues_t v;
        sensor.GetValues(&v);
        EXPECT_EQ(0, std::memcmp(v.ucPid01, c.kept01, 4));
        EXPECT_EQ(0, std::memcmp(v.ucPid41, c.kept41, 4));
    }
}

// Two ECUs: the table's support words say what either supports, whichever
// answered first; the engine's speed is read though the first ECU lacks it.
TEST_F(Actors, SupportWordsOfTwoEcusAreTheirUnion)
{
    for (const bool transmissionFirst : {true, false}) {
        SCOPED_TRACE(transmissionFirst);
        const std::string engine = "41 00 DB 18 30 01";        // 01 02 04 05 07 08 0C 0D 13 14 20
        const std::string transmission = "41 00 80 0A 00 00";  // 01 0D 0F
        car.answers["0100"] = transmissionFirst ? transmission + "\r" + engine : engine + "\r" + transmission;
        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(0, sensor.Start());
        const Bitmap request = Pids({0x0C});
        sensor.SetRequest(request.data());
        ASSERT_EQ(0, sensor.Execute());
        tagVSDAValues_t v;
        sensor.GetValues(&v);
        const uint8_t words[12] = {0xDB, 0x1A, 0x30, 0x01, 0x80, 0x00, 0x00, 0x01, 0x44, 0x00, 0x00, 0x00};
        EXPECT_EQ(0, std::memcmp(v.ucSupport01_20, words, 4));
        EXPECT_EQ(0, std::memcmp(v.ucSupport21_40, words + 4, 4));
        EXPECT_EQ(0, std::memcmp(v.ucSupport41_60, words + 8, 4));  // 46 and the adapter's voltage
        EXPECT_EQ(1726, v.usPid0C);
    }
}

// The monitor bytes of several ECUs, merged as the whole car's: the lamp on
// when one says so, the codes summed (at most 127), a monitor supported
// (enabled) when one supports it, not complete when one that supports it
// says so; a not-complete bit no supporting ECU backs stays as sent only
// where no ECU supports that monitor; B bit 3 from any ECU.
TEST_F(Actors, MonitorBytesOfSeveralEcusMerge)
{
    struct Case {
        const char* what;
        int pid;
        std::vector<std::vector<uint8_t>> ecus;
        std::vector<uint8_t> merged;
    } cases[] = {
        {"one ECU as sent", 0x01, {{0x03, 0x71, 0x81, 0x80}}, {0x03, 0x71, 0x81, 0x80}},
        {"a silent transmission first", 0x01, {{0x00, 0x00, 0x00, 0x00}, {0x81, 0x07, 0x65, 0x00}},
         {0x81, 0x07, 0x65, 0x00}},
        {"codes summed, lamp of the second", 0x01, {{0x02, 0x07, 0x65, 0x20}, {0x81, 0x15, 0x41, 0x05}},
         {0x83, 0x17, 0x65, 0x21}},
        {"codes beyond 127", 0x01, {{0x7E, 0x00, 0x00, 0x00}, {0x05, 0x00, 0x00, 0x00}}, {0x7F, 0x00, 0x00, 0x00}},
        {"a bit no ECU supports", 0x01, {{0x00, 0x20, 0x00, 0x02}, {0x00, 0x00, 0x00, 0x00}},
         {0x00, 0x20, 0x00, 0x02}},
        {"compression ignition from one of three", 0x01,
         {{0x00, 0x01, 0x01, 0x00}, {0x00, 0x09, 0x00, 0x00}, {0x80, 0x10, 0x01, 0x01}},
         {0x80, 0x09, 0x01, 0x01}},
        {"this drive cycle", 0x41, {{0x00, 0x07, 0x65, 0x20}, {0x00, 0x15, 0x41, 0x05}}, {0x00, 0x17, 0x65, 0x21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> flat;
        for (const auto& ecu : c.ecus) flat.insert(flat.end(), ecu.begin(), ecu.end());
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        CVDAPidReader::MergeMonitorBytes(c.pid, reinterpret_cast<const uint8_t(*)[4]>(flat.data()),
                                         static_cast<int>(c.ecus.size()), out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), c.merged);
    }
}

TEST_F(Actors, UnsupportedRequestReadsNothing)
{
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    const size_t mark = car.sent.size();
    const Bitmap request = Pids({0x03, 0x0A, 0x4E});
    sensor.SetRequest(request.data());
    EXPECT_EQ(10, sensor.Execute());
    EXPECT_TRUE(SentSince(mark).empty());
}

TEST_F(Actors, SpanGatesRepeatedReads)
{
    SpanConfig span(1000);
    CVDAActorSensor sensor(&span.config);
    ASSERT_EQ(0, sensor.Start());
    const Bitmap request = Pids({0x0C, 0x0D});
    sensor.SetRequest(request.data());
    ASSERT_EQ(0, sensor.Execute());
    SysTestClockAdvance(200);
    ASSERT_EQ(0, sensor.Execute());  // 0D is still read (no span)
    EXPECT_EQ(1, car.Count("010C"));
    EXPECT_EQ(2, car.Count("010D"));
    SysTestClockAdvance(800);
    ASSERT_EQ(0, sensor.Execute());
    EXPECT_EQ(2, car.Count("010C"));

    // Only 0C requested and not due: nothing to do.
    const Bitmap only0C = Pids({0x0C});
    sensor.SetRequest(only0C.data());
    SysTestClockAdvance(10);
    EXPECT_EQ(10, sensor.Execute());
    // The tick wraps: the unsigned difference still gates correctly.
    SysTestClockSetTick(0xFFFFFF00u);
    sensor.Stop();
    ASSERT_EQ(0, sensor.Start());
    sensor.SetRequest(only0C.data());
    ASSERT_EQ(0, sensor.Execute());
    SysTestClockAdvance(0x200);  // wraps past zero, 512 ms later
    EXPECT_EQ(10, sensor.Execute());
    SysTestClockAdvance(600);
    EXPECT_EQ(0, sensor.Execute());
}

TEST_F(Actors, UnansweredPidIsMarkedThePassGoesOnAndItIsRetriedNextTime)
{
    SpanConfig span(1000);
    CVDAActorSensor sensor(&span.config);
    ASSERT_EQ(0, sensor.Start());
    const Bitmap request = Pids({0x05, 0x0C, 0x0D});
    sensor.SetRequest(request.data());
    ASSERT_EQ(0, sensor.Execute());
    car.answers.erase("010C");  // answered NO DATA from now on
    SysTestClockAdvance(1000);
    EXPECT_EQ(0, sensor.Execute());  // the adapter answered: the values are this pass's
    tagVSDAValues_t v;
    sensor.GetValues(&v);
    EXPECT_EQ(0, v.usPid0C);
    EXPECT_EQ(0, VSDAHasAnswer(v, 0x0C));
    EXPECT_EQ(83, v.sPid05);             // read before it in the pass
    EXPECT_EQ(2, car.Count("010D"));     // and after it
    EXPECT_EQ(55, v.ucPid0D);
    EXPECT_EQ(1, VSDAHasAnswer(v, 0x0D));
    car.answers["010C"] = "41 0C 0F A0";
    SysTestClockAdvance(1);  // the failed read did not restart the interval
    ASSERT_EQ(0, sensor.Execute());
    sensor.GetValues(&v);
    EXPECT_EQ(1000, v.usPid0C);
    EXPECT_EQ(1, VSDAHasAnswer(v, 0x0C));
}

// What happens to 010C decides whether the pass goes on: an adapter that
// answers without data leaves the car's other values to be read; one that
// says nothing at all, or a write that fails, is a link that is gone, and
// the pass ends with its error. Then nothing of the pass reads as the
// previous pass's value.
TEST_F(Actors, NoDataGoesOnAGoneLinkEndsThePass)
{
    struct Case {
        const char* what;
        void (*fault)(VDAScriptedCar&);
        int result;
    };
    const Case cases[] = {
        {"NO DATA", [](VDAScriptedCar& c) { c.answers["010C"] = "NO DATA"; }, 0},
        {"refused", [](VDAScriptedCar& c) { c.answers["010C"] = "?"; }, 0},
        {"unable to connect", [](VDAScriptedCar& c) { c.answers["010C"] = "UNABLE TO CONNECT"; }, 0},
        {"too short", [](VDAScriptedCar& c) { c.answers["010C"] = "41 0C 1A"; }, 0},
        {"no answer at all", [](VDAScriptedCar& c) { c.silent.insert("010C"); }, -1},
        {"the write fails", [](VDAScriptedCar& c) { c.writeFails.insert("010C"); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car.silent.clear();
        car.writeFails.clear();
        car.answers["010C"] = "41 0C 1A F8";
        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(0, sensor.Start());
        const Bitmap request = Pids({0x05, 0x0C, 0x0D, 0x21});
        sensor.SetRequest(request.data());
        ASSERT_EQ(0, sensor.Execute());
        c.fault(car);
        const int before0D = car.Count("010D");
        const int before21 = car.Count("0121");
        EXPECT_EQ(c.result, sensor.Execute());
        tagVSDAValues_t v;
        sensor.GetValues(&v);
        EXPECT_EQ(83, v.sPid05);
        EXPECT_EQ(0, VSDAHasAnswer(v, 0x0C));
        EXPECT_EQ(0, v.usPid0C);
        const bool goesOn = c.result == 0;
        EXPECT_EQ(goesOn ? before0D + 1 : before0D, car.Count("010D"));
        EXPECT_EQ(goesOn ? before21 + 1 : before21, car.Count("0121"));
        EXPECT_EQ(goesOn ? 1 : 0, VSDAHasAnswer(v, 0x0D));
        EXPECT_EQ(goesOn ? 55 : 0, v.ucPid0D);
        EXPECT_EQ(goesOn ? 1 : 0, VSDAHasAnswer(v, 0x21));
        EXPECT_EQ(goesOn ? 0x9010 : 0, v.usPid21);
    }
}

// The driver's last exchange tells the two apart for the reader; the read's
// own result stays -1 for both.
TEST_F(Actors, LastExchangeFailureTellsNoDataFromNoAnswer)
{
    struct Case {
        const char* what;
        void (*script)(VDAScriptedCar&);
        int read;
        int failure;
    };
    const Case cases[] = {
        {"answered", [](VDAScriptedCar&) {}, 0, OBD2_EXCHANGE_ANSWERED},
        {"NO DATA", [](VDAScriptedCar& c) { c.answers["010C"] = "NO DATA"; }, -1, OBD2_EXCHANGE_NO_DATA},
        {"?", [](VDAScriptedCar& c) { c.answers["010C"] = "?"; }, -1, OBD2_EXCHANGE_NO_DATA},
        {"UNABLE TO CONNECT", [](VDAScriptedCar& c) { c.answers["010C"] = "UNABLE TO CONNECT"; }, -1,
         OBD2_EXCHANGE_NO_DATA},
        {"CAN ERROR", [](VDAScriptedCar& c) { c.answers["010C"] = "CAN ERROR"; }, -1, OBD2_EXCHANGE_NO_DATA},
        {"silence", [](VDAScriptedCar& c) { c.silent.insert("010C"); }, -1, OBD2_EXCHANGE_NO_ANSWER},
        {"write fails", [](VDAScriptedCar& c) { c.writeFails.insert("010C"); }, -1, OBD2_EXCHANGE_NO_ANSWER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car.silent.clear();
        car.writeFails.clear();
        car.answers["010C"] = "41 0C 1A F8";
        c.script(car);
        // The exchange before leaves the opposite mark, so a record that is
        // not rewritten shows.
        car.answers["010D"] = c.failure == OBD2_EXCHANGE_NO_DATA ? "41 0D 37" : "NO DATA";
        tagObd2ValueInt_t one{};
        tagObd2PidResult_t list{1, &one};
        Obd2LibReadMode1Pid0D(&list);
        list = {1, &one};
        EXPECT_EQ(c.read, Obd2LibReadMode1Pid0C(&list));
        EXPECT_EQ(c.failure, Obd2LibGetLastExchangeFailure());
    }
    abortFlag = 1;
    tagObd2ValueInt_t one{};
    tagObd2PidResult_t list{1, &one};
    EXPECT_EQ(-1, Obd2LibReadMode1Pid0C(&list));
    EXPECT_EQ(OBD2_EXCHANGE_NO_ANSWER, Obd2LibGetLastExchangeFailure());
    abortFlag = 0;
    Obd2LibRelease();
    EXPECT_EQ(OBD2_EXCHANGE_NO_ANSWER, Obd2LibGetLastExchangeFailure());
}

// Only the ECUs that list PID 20 (or 40) answer it: the k-th answer belongs
// to the k-th of them, whichever ECU answered PID 00 first.
TEST_F(Actors, SupportAnswersGoToTheEcusThatListThem)
{
    const std::string engine = "41 00 BE 3F A8 13";  // lists 20
    const std::string transmission = "41 00 80 08 00 00";  // does not
    for (const bool engineFirst : {true, false}) {
        SCOPED_TRACE(engineFirst ? "the engine first" : "the transmission first");
        car.answers["0100"] = engineFirst ? engine + "\r" + transmission : transmission + "\r" + engine;
        car.answers["0120"] = "41 20 90 15 B0 14";
        tagObd2PidResult_t list{};
        ASSERT_EQ(0, Obd2LibReadMode1SupportedPids(&list));
        ASSERT_EQ(2, list.nCount);
        const auto* records = static_cast<const tagObd2SupportRecord_t*>(list.pData);
        const uint8_t* e = records[engineFirst ? 0 : 1].ucBits;
        const uint8_t* t = records[engineFirst ? 1 : 0].ucBits;
        EXPECT_EQ((std::vector<uint8_t>{0xBE, 0x3F, 0xA8, 0x13, 0x90, 0x15, 0xB0, 0x14}),
                  std::vector<uint8_t>(e, e + 8));
        EXPECT_EQ((std::vector<uint8_t>{0x80, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
                  std::vector<uint8_t>(t, t + 8));
        Obd2FreeSupportList(&list);
    }
}

TEST_F(Actors, SensorPresencePidsWithoutSensorsAreDropped)
{
    car.answers["0100"] = "41 00 DB 18 20 00";  // announces 13 but no sensor PID
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    Bitmap supported(33, 0);
    sensor.GetSupportedPids(supported.data());
    EXPECT_FALSE(Has(supported, 0x13));
    EXPECT_EQ(0, car.Count("0113"));
    tagVSDAValues_t v;
    sensor.GetValues(&v);
    EXPECT_EQ(0, v.ucSupport01_20[2]);
}

TEST_F(Actors, StartFailsWhenTheSensorPresenceReadFails)
{
    car.silent.insert("0113");  // the link is gone
    CVDAActorSensor sensor(nullptr);
    EXPECT_EQ(-1, sensor.Start());
    EXPECT_EQ(-2, sensor.Execute());
    EXPECT_EQ(nullptr, sensor.CloneReader());
}

// A car that lists PID 13 but answers NO DATA still connects: the sensors
// it names are simply none.
TEST_F(Actors, StartGoesOnWhenTheSensorPresencePidIsNotAnswered)
{
    car.answers.erase("0113");
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    tagVSDAValues_t v;
    sensor.GetValues(&v);
    EXPECT_EQ(0, v.ucPid13);
}

// A link gone while the stored-code state is read leaves it unknown: the
// frame actor reports the error, it does not skip the frame as if no code
// were stored.
TEST_F(Actors, FreezeFrameOfAGoneLinkIsAnErrorNotASkip)
{
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    CVDAActorFreezeFrame frame(nullptr);
    frame.SetSensorReader(sensor.CloneReader());
    ASSERT_EQ(0, frame.Start());
    car.silent.insert("0101");
    EXPECT_EQ(-1, frame.Execute());
    EXPECT_EQ(0, frame.GetSkipFlag());
    EXPECT_EQ(0, car.Count("020C00"));
}

struct FreezeFrameCase {
    const char* pid01;
    const char* pid02;
    int skip;
    int result = 0;
};

TEST_F(Actors, FreezeFrameReadsOnlyWhenACodeFrozeIt)
{
    const std::vector<FreezeFrameCase> cases = {
        {"41 01 00 07 65 04", "41 02 01 33", 1},  // no stored codes
        {"41 01 83 07 65 04", "41 02 00 00", 1},  // codes, but none froze a frame
        {"41 01 83 07 65 04", "41 02 01 33", 0},  // read the frame
        // A status the car did not send is no "no codes": not answered, no frame read.
        {"NO DATA", "41 02 00 00", 0, -1},
        {"41 01 83 07 65 04", "NO DATA", 0, -1},
        {"NO DATA", "NO DATA", 0, -1},
    };
    for (const FreezeFrameCase& c : cases) {
        SCOPED_TRACE(std::string(c.pid01) + " / " + c.pid02);
        car.answers["0101"] = c.pid01;
        car.answers["0102"] = c.pid02;
        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(0, sensor.Start());
        CVDAActorFreezeFrame frame(nullptr);
        EXPECT_EQ(-2, frame.Execute());
        frame.SetSensorReader(sensor.CloneReader());
        ASSERT_EQ(0, frame.Start());
        const size_t mark = car.sent.size();
        ASSERT_EQ(c.result, frame.Execute());
        EXPECT_EQ(c.skip, frame.GetSkipFlag());
        const std::vector<std::string> sent = SentSince(mark);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ("0101", sent[0]);  // always forced
        EXPECT_EQ("0102", sent[1]);
        tagVSDAValues_t v;
        frame.GetValues(&v);
        if (c.skip == 1 || c.result != 0) {
            EXPECT_EQ(2u, sent.size());
            EXPECT_EQ(0, v.usPid0C);
        } else {
            EXPECT_EQ(0, std::count(sent.begin(), sent.end(), "020000"));
            EXPECT_EQ(1, std::count(sent.begin(), sent.end(), "020C00"));
            EXPECT_EQ(1000, v.usPid0C);
            EXPECT_EQ(100, v.ucPid0D);
        }
    }
}

// A car without codes answers its service byte and a zero count; NO DATA or
// silence is a failed read, never "none stored".
TEST_F(Actors, CodeReadWithoutTheCarsAnswerFails)
{
    struct Case {
        const char* what;
        void (*answer)(VDAScriptedCar&, const std::string&);
        int result;
    };
    const Case cases[] = {
        {"no codes", [](VDAScriptedCar& c, const std::string& s) { c.answers[s] = s == "03" ? "43 00 00 00 00 00 00" : "47 00 00 00 00 00 00"; }, 0},
        {"NO DATA", [](VDAScriptedCar& c, const std::string& s) { c.answers[s] = "NO DATA"; }, -1},
        {"no answer at all", [](VDAScriptedCar& c, const std::string& s) { c.silent.insert(s); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car.silent.clear();
        c.answer(car, "03");
        c.answer(car, "07");
        CVDAActorTroubleCode stored(nullptr);
        EXPECT_EQ(c.result, stored.Execute());
        EXPECT_EQ(0, stored.GetCount());
        CVDAActorUnconfirmedTroubleCode pending(nullptr);
        EXPECT_EQ(c.result, pending.Execute());
        EXPECT_EQ(0, pending.GetCount());
    }
}

// A car gone quiet answers NO DATA to every PID: that pass fails (so the
// link is seen to fail and is reopened), every value marked not answered;
// one answered PID makes it a pass.
TEST_F(Actors, APassWithoutAnyCarAnswerFails)
{
    struct Case {
        const char* what;
        bool keep0D;
        int result;
    };
    const Case cases[] = {
        {"every PID NO DATA", false, -1},
        {"one PID answered", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car.answers["0105"] = "41 05 7B";
        car.answers["010C"] = "41 0C 1A F8";
        car.answers["010D"] = "41 0D 37";
        CVDAActorSensor sensor(nullptr);
        ASSERT_EQ(0, sensor.Start());
        const Bitmap request = Pids({0x05, 0x0C, 0x0D});
        sensor.SetRequest(request.data());
        ASSERT_EQ(0, sensor.Execute());
        car.answers["0105"] = "NO DATA";
        car.answers["010C"] = "NO DATA";
        if (!c.keep0D) car.answers["010D"] = "NO DATA";
        EXPECT_EQ(c.result, sensor.Execute());
        tagVSDAValues_t v;
        sensor.GetValues(&v);
        EXPECT_EQ(0, VSDAHasAnswer(v, 0x05));
        EXPECT_EQ(0, VSDAHasAnswer(v, 0x0C));
        EXPECT_EQ(c.keep0D ? 1 : 0, VSDAHasAnswer(v, 0x0D));
        EXPECT_EQ(c.keep0D ? 55 : 0, v.ucPid0D);
    }
}

TEST_F(Actors, CodeActorsAlwaysRun)
{
    CVDAActorTroubleCode stored(nullptr);
    ASSERT_EQ(0, stored.Execute());
    ASSERT_EQ(3, stored.GetCount());
    EXPECT_EQ(0x0133, stored.GetCode(0));
    EXPECT_EQ(0x0135, stored.GetCode(2));
    EXPECT_EQ(0, stored.GetCode(3));
    EXPECT_EQ(0, stored.GetCode(-1));
    stored.Stop();
    EXPECT_EQ(0, stored.GetCount());

    CVDAActorUnconfirmedTroubleCode pending(nullptr);
    ASSERT_EQ(0, pending.Execute());
    ASSERT_EQ(1, pending.GetCount());
    EXPECT_EQ(0x0220, pending.GetCode(0));

    CVDAActorClearTroubleCode clear(nullptr);
    EXPECT_EQ(0, clear.Execute());
    car.answers["04"] = "7F 04 22";
    EXPECT_EQ(-1, clear.Execute());
    EXPECT_EQ(-1, clear.GetResult());
}

// ---------------------------------------------------------------- services 05, 06, 09

// A controller whose service 05 / 06 / 09 reads answer from fixed tables.
class TableCtrl : public obd2lib_qv305::CObd2Ctrl {
public:
    int legacy = 1;
    int can = 0;
    int calIdsPerEcu = 15;
    int mode6Silent = 0;   // the list of on-board tests answers NO DATA
    int o2TestSilent = 0;  // this O2 test id answers NO DATA

    static void Support(tagObd2PidResult_t* out, int ecus, std::initializer_list<int> ids)
    {
        auto* records = new tagObd2SupportRecord_t[ecus]();
        for (int e = 0; e < ecus; ++e) {
            for (int id : ids) records[e].ucBits[(id - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((id - 1) % 8));
        }
        out->nCount = ecus;
        out->pData = records;
    }
    int32_t IsLegacyProtocol() override { return legacy; }
    int32_t IsLegacyProtocol2() override { return legacy; }
    int32_t IsCanProtocol() override { return can; }
    int32_t CountO2Sensors() override { return 2; }
    int32_t GetO2SensorNo(int32_t n) override { return n == 0 ? 1 : 5; }
    int32_t ReadMode5Tests(int32_t, tagObd2PidResult_t* out) override
    {
        Support(out, 1, {0x01, 0x05});
        return 0;
    }
    int32_t ReadMode5Test(int32_t sensor, int32_t id, tagObd2PidResult_t* out) override
    {
        if (id == o2TestSilent) return -1;
        auto* v = static_cast<tagObd2O2TestValue_t*>(out->pData);
        v->fValue = static_cast<float>(sensor * 100 + id);
        out->nCount = 1;
        return 0;
    }
    int32_t ReadMode6Supported(tagObd2PidResult_t* out) override
    {
        if (mode6Silent != 0) return -1;
        Support(out, 2, {0x01, 0x02});
        return 0;
    }
    int32_t ReadMode6Test(int32_t id, tagObd2PidResult_t* out) override
    {
        auto* lists = static_cast<tagObd2Mode6TestList_t*>(out->pData);
        for (int e = 0; e < out->nCount; ++e) {
            lists[e].nCount = 1;
            lists[e].pTests = new tagObd2Mode6Test_t[1]();
            lists[e].pTests[0].ucTestId = static_cast<uint8_t>(id);
            lists[e].pTests[0].ucCompId = static_cast<uint8_t>(e);
        }
        return 0;
    }
    int32_t ReadCanMode6Supported(tagObd2PidResult_t* out) override
    {
        if (mode6Silent != 0) return -1;
        Support(out, 1, {0x21});
        return 0;
    }
    int32_t ReadCanMode6Test(int32_t id, tagObd2PidResult_t* out) override
    {
        auto* lists = static_cast<tagObd2CanMode6TestList_t*>(out->pData);
        lists[0].nCount = 2;
        lists[0].pTests = new tagObd2CanMode6Test_t[2]();
        lists[0].pTests[0].ucMonitorId = static_cast<uint8_t>(id);
        lists[0].pTests[1].usValue = 77;
        out->nCount = 1;
        return 0;
    }
    int32_t ReadMode9Supported(tagObd2PidResult_t* out) override
    {
        Support(out, 2, {0x02, 0x04, 0x06});
        return 0;
    }
    int32_t ReadVin(char* out) override
    {
        std::memcpy(out, "1D4GP00R55B123456", 17);
        return 0;
    }
    int32_t ReadCalId(tagObd2PidResult_t* out) override
    {
        auto* r = static_cast<tagObd2CalIdValue_t*>(out->pData);
        for (int e = 0; e < out->nCount; ++e) {
            r[e].nCount = calIdsPerEcu;
            for (int i = 0; i < calIdsPerEcu; ++i) {
                const std::string text = "CAL-" + std::to_string(e) + "-" + (i < 10 ? "0" : "") + std::to_string(i);
                std::memcpy(r[e].szIds[i], text.c_str(), text.size() + 1);
            }
        }
        return 0;
    }
    int32_t ReadCvn(tagObd2PidResult_t* out) override
    {
        auto* r = static_cast<tagObd2CvnValue_t*>(out->pData);
        for (int e = 0; e < out->nCount; ++e) {
            r[e].nCount = 12;
            for (int i = 0; i < 12; ++i) std::snprintf(r[e].szCvns[i], 10, "%08X", static_cast<unsigned>(e * 100 + i) & 0xFFFFu);
        }
        return 0;
    }
};

class TableActors : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, Obd2LibInit(&abortFlag));
        ctrl = new TableCtrl();
        Obd2LibGetSession()->AttachDriver(ctrl);
    }
    void TearDown() override { Obd2LibRelease(); }
    int32_t abortFlag = 0;
    TableCtrl* ctrl = nullptr;
};

TEST_F(TableActors, OxygenSensorMonitor)
{
    CVDAActorO2SMonitor o2(nullptr);
    EXPECT_EQ(-1, o2.Start());  // needs the sensor's reader
    EXPECT_EQ(-2, o2.Execute());
    o2.SetSensorReader(new CVDAPidReader(1, nullptr));
    ASSERT_EQ(0, o2.Start());
    ASSERT_EQ(0, o2.Execute());
    ASSERT_EQ(2, o2.GetCount());
    EXPECT_EQ(5, o2.GetSensorNo(1));
    EXPECT_EQ(0, o2.GetSensorNo(2));
    EXPECT_EQ(2, o2.GetValueCount(5));
    EXPECT_EQ(0, o2.GetValueCount(3));
    uint8_t id = 0;
    tagObd2O2TestValue_t value{};
    ASSERT_EQ(0, o2.GetValue(5, 1, &id, &value));
    EXPECT_EQ(0x05, id);
    EXPECT_FLOAT_EQ(505.0f, value.fValue);
    EXPECT_EQ(-4, o2.GetValue(5, 2, &id, &value));
    EXPECT_EQ(-4, o2.GetValue(2, 0, &id, &value));
    ctrl->legacy = 0;
    EXPECT_EQ(-20, o2.Execute());
    EXPECT_EQ(0, o2.GetCount());
}

TEST_F(TableActors, SpecialMonitorLegacyCanAndNone)
{
    {
        CVDAActorSpecialMonitor m6(nullptr);
        EXPECT_EQ(-2, m6.Execute());
        ASSERT_EQ(0, m6.Start());
        EXPECT_EQ(1, m6.GetKind());
        ASSERT_EQ(0, m6.Execute());
        ASSERT_EQ(4, m6.GetCount());  // two ids, two ECUs each
        tagObd2Mode6Test_t item{};
        ASSERT_EQ(0, m6.GetItem(3, &item));
        EXPECT_EQ(2, item.ucTestId);
        EXPECT_EQ(1, item.ucCompId);
        tagObd2CanMode6Test_t value{};
        EXPECT_EQ(-4, m6.GetItemValue(0, &value));
        EXPECT_EQ(-4, m6.GetItem(4, &item));
    }
    {
        ctrl->legacy = 0;
        ctrl->can = 1;
        CVDAActorSpecialMonitor m6(nullptr);
        ASSERT_EQ(0, m6.Start());
        EXPECT_EQ(2, m6.GetKind());
        ASSERT_EQ(0, m6.Execute());
        ASSERT_EQ(2, m6.GetCount());
        tagObd2CanMode6Test_t value{};
        ASSERT_EQ(0, m6.GetItemValue(1, &value));
        EXPECT_EQ(77, value.usValue);
        tagObd2Mode6Test_t item{};
        EXPECT_EQ(-4, m6.GetItem(0, &item));
    }
    {
        ctrl->can = 0;
        CVDAActorSpecialMonitor m6(nullptr);
        ASSERT_EQ(0, m6.Start());
        EXPECT_EQ(0, m6.GetKind());
        EXPECT_EQ(0, m6.Execute());
        EXPECT_EQ(0, m6.GetCount());
    }
}

// A test the car lists but leaves unanswered is left out, never a value of
// 0, and counted as missed until the next run reads it.
TEST_F(TableActors, OxygenSensorTestsNotAnsweredAreLeftOutAndCounted)
{
    CVDAActorO2SMonitor o2(nullptr);
    o2.SetSensorReader(new CVDAPidReader(1, nullptr));
    ASSERT_EQ(0, o2.Start());
    ctrl->o2TestSilent = 0x01;
    ASSERT_EQ(0, o2.Execute());
    EXPECT_EQ(2, o2.GetMissedCount());  // test 01 of both sensors
    ASSERT_EQ(1, o2.GetValueCount(5));
    uint8_t id = 0;
    tagObd2O2TestValue_t value{};
    ASSERT_EQ(0, o2.GetValue(5, 0, &id, &value));
    EXPECT_EQ(0x05, id);
    EXPECT_FLOAT_EQ(505.0f, value.fValue);
    ctrl->o2TestSilent = 0;
    ASSERT_EQ(0, o2.Execute());
    EXPECT_EQ(0, o2.GetMissedCount());
    EXPECT_EQ(2, o2.GetValueCount(5));
}

// A car that answers NO DATA to the list of its on-board tests at the start
// has not answered: each run asks again and fails while it stays silent,
// never an empty list read as all passed; once it answers, its tests come.
TEST_F(TableActors, SpecialMonitorListNotAnsweredIsAskedAgainAndFails)
{
    for (int can : {0, 1}) {
        SCOPED_TRACE(can != 0 ? "CAN" : "legacy");
        ctrl->legacy = can != 0 ? 0 : 1;
        ctrl->can = can;
        ctrl->mode6Silent = 1;
        CVDAActorSpecialMonitor m6(nullptr);
        ASSERT_EQ(0, m6.Start()) << "the connection goes on";
        EXPECT_EQ(0, m6.GetKind());
        EXPECT_EQ(-1, m6.Execute());
        EXPECT_EQ(0, m6.GetCount());
        EXPECT_EQ(-1, m6.Execute());
        ctrl->mode6Silent = 0;
        ASSERT_EQ(0, m6.Execute());
        EXPECT_EQ(can != 0 ? 2 : 1, m6.GetKind());
        EXPECT_EQ(can != 0 ? 2 : 4, m6.GetCount());
    }
}

TEST_F(TableActors, VehicleInfoKeepsAtMostTwentyIdsOverAllEcus)
{
    CVDAActorVehicleInfo info(nullptr);
    char vin[20];
    EXPECT_EQ(-1, info.GetVin(vin));
    EXPECT_EQ(-2, info.Execute());
    ASSERT_EQ(0, info.Start());
    ASSERT_EQ(0, info.Execute());
    ASSERT_EQ(0, info.GetVin(vin));
    EXPECT_STREQ("1D4GP00R55B123456", vin);
    EXPECT_EQ(-4, info.GetVin(nullptr));
    tagObd2CalIdValue_t cal{};
    ASSERT_EQ(0, info.GetCalId(&cal));
    EXPECT_EQ(20, cal.nCount);
    EXPECT_STREQ("CAL-0-14", cal.szIds[14]);
    EXPECT_STREQ("CAL-1-04", cal.szIds[19]);
    tagObd2CvnValue_t cvn{};
    ASSERT_EQ(0, info.GetCvn(&cvn));
    EXPECT_EQ(20, cvn.nCount);
    EXPECT_STREQ("00000064", cvn.szCvns[12]);
    tagObd2IptValue_t ipt{};
    EXPECT_EQ(-20, info.GetIpt(&ipt));
    info.Stop();
    EXPECT_EQ(-1, info.GetCalId(&cal));
}

// The battery voltage is no car PID: its failure neither ends the pass nor
// changes its result.
class FailingVoltageCtrl : public obd2lib_qv305::CObd2Ctrl {
public:
    int32_t ReadMode1Voltage(tagObd2PidResult_t*) override { return -1; }
};

TEST_F(Actors, FailingVoltageDoesNotStopThePass)
{
    auto* failing = new FailingVoltageCtrl();
    failing->SetChunnel(&car);
    failing->SetAbortFlag(&abortFlag);
    Obd2LibGetSession()->AttachDriver(failing);
    CVDAActorSensor sensor(nullptr);
    ASSERT_EQ(0, sensor.Start());
    const Bitmap request = Pids({0x42});
    sensor.SetRequest(request.data());
    EXPECT_EQ(10, sensor.Execute());
    const Bitmap more = Pids({0x01, 0x42, 0x0C});
    sensor.SetRequest(more.data());
    EXPECT_EQ(0, sensor.Execute());
    EXPECT_EQ(1, car.Count("010C"));
}

}  // namespace
