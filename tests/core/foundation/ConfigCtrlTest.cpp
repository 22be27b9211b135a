// The configuration controller over fixture configuration and string files:
// spans, language files, self-run values, unit names, value texts, the text
// sections' key rules, cuts, missing keys and the Init / Uninit rules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FoundationTestDir.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"

using namespace Obd2Core;

namespace {

// A UTF-16LE file with its byte-order mark and CR LF line ends.
void WriteUtf16Ini(const std::string& path, const std::u16string& text)
{
    // Binary mode keeps the CR LF pairs and the two-byte units as given; in text mode a platform
    // may change line ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(0xFE));
    for (char16_t c : text) {
        out.put(static_cast<char>(c & 0xFF));
        out.put(static_cast<char>(c >> 8));
    }
}

void WriteText(const std::string& path, const std::string& text)
{
    // Truncating lets a test replace the configuration that SetUp wrote.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::u16string Text(const char16_t* s) { return std::u16string(s); }

// The file names are relative and get resolved against the folder of this configuration. Just one
// self-run key is present, so the tests can see what the missing ones turn into.
const char kConfig[] =
    "[SampleTCSpan]\r\n"
    "Pid_0x0C=500\r\n"
    "[LanguageFile]\r\n"
    "tctable_CN=tc_cn.db\r\n"
    "String_CN=strings_cn.ini\r\n"
    "[DeviceSelfRun]\r\n"
    "RecordBeginTime=5\r\n";

// Some entries are there for a rule: the 20-letter Temperature is too long for a unit name,
// Title_1036 stands in two sections with different texts, and 1080 has a plain key beside its two
// line keys.
const char16_t kStrings[] =
    u"[UnitRel]\r\n"
    u"AccSpeed_MS2=m/s\u00B2\r\n"
    u"Percent=%\r\n"
    u"Temperature=ABCDEFGHIJKLMNOPQRST\r\n"
    u"[ValueRel]\r\n"
    u"FuelSysStatus_2=closed loop\r\n"
    u"Mil_1=\u706F\u4EAE\r\n"
    u"Pos_3=fix\r\n"
    u"Unknown=?\r\n"
    u"[VehicleStatus]\r\n"
    u"Status_3=connected\r\n"
    u"[VIRel]\r\n"
    u"Title_1036=speed\r\n"
    u"[WarningRel]\r\n"
    u"Title_1036=warn speed\r\n"
    u"[FuelRel]\r\n"
    u"Title_4096=fuel used\r\n"
    u"[DriveRecordRel]\r\n"
    u"Title_4097=distance\r\n"
    u"[DiagnoseModeRel]\r\n"
    u"Title_7=mode 7\r\n"
    u"Item1_SubTitle_1052=sub 1052\r\n"
    u"Item1_SubTitle_L2_1051=sub L2 1051\r\n"
    u"Item1_SubTitle_L1_1051=sub L1 1051\r\n"
    u"Item1_LeafTitle_Pos_3=pos three\r\n"
    u"Item1_LeafTitle_V=volts\r\n"
    u"L1_B2S2=L1 b2 s2\r\n"
    u"L2_B3S1=L2 b3 s1\r\n"
    u"L1_B2S1=L1 b2 s1\r\n"
    u"TIDTitle_1=tid one\r\n"
    u"MIDTitle_1=mid one\r\n"
    u"TC_RET_OK=ok\r\n"
    u"[DiagnoseTraceRel]\r\n"
    u"Title_1074=trace 1074\r\n"
    u"Title_L1_1080=trace L1 1080\r\n"
    u"Title_L2_1080=trace L2 1080\r\n"
    u"Title_1080=trace plain 1080\r\n";

// Gives each test its own folder with a configuration and a string file. Init is left to the
// tests, so that they can change the files before it runs.
class ConfigCtrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_configPath = m_dir.File("cfg/core.ini");
        // An output stream does not create folders, so this has to come before the first
        // WriteText.
        std::filesystem::create_directories(m_dir.File("cfg"));
        WriteText(m_configPath, kConfig);
        std::u16string strings = kStrings;
        // This opens a second [ValueRel] section. The tests read Support_1 from it and Pos_3 from
        // the first one, so both must be found under the same name.
        strings += u"[ValueRel]\r\nSupport_1=" + std::u16string(200, u'x') + u"\r\n";
        WriteUtf16Ini(m_dir.File("cfg/strings_cn.ini"), strings);
        m_tb.SetConfigFilePath(m_configPath.c_str());
    }

    // Calls a text getter on a buffer full of # and checks its result. A getter that writes
    // nothing leaves 128 # signs, which tells an untouched buffer from a cleared one.
    std::u16string Get(int (CConfigCtrl::*fn)(int, char16_t*), int n, int expect = 0)
    {
        // One unit more than the 128 that the other callers here pass, so that even an untouched
        // buffer ends in a zero.
        char16_t out[129];
        std::fill(std::begin(out), std::end(out), u'#');
        out[128] = 0;
        EXPECT_EQ((m_cfg.*fn)(n, out), expect) << n;
        return Text(out);
    }

    CFoundationTestDir m_dir;
    std::string m_configPath;
    CToolBox m_tb;
    // Declared after the tool box and therefore destroyed before it, so the pointer passed to Init
    // stays valid for the controller's whole life.
    CConfigCtrl m_cfg;
};

} // namespace

TEST_F(ConfigCtrl, ReadsSpansLanguageFilesAndSelfRunValues)
{
    ASSERT_EQ(m_cfg.Init(&m_tb), 0);
    // 0 to 78 is the range of PIDs with a span. Those without a key answer 0, just like numbers
    // outside the range.
    for (int pid = 0; pid < 79; ++pid) {
        EXPECT_EQ(m_cfg.GetSampleTCSpan(pid), pid == 0x0C ? 500 : 0) << pid;
    }
    EXPECT_EQ(m_cfg.GetSampleTCSpan(79), 0);
    EXPECT_EQ(m_cfg.GetSampleTCSpan(-1), 0);
    EXPECT_EQ(std::string(m_cfg.GetTCTablePath()), m_dir.File("cfg/tc_cn.db"));

    // Each missing key repeats the value read before it.
    int v = -1, c = -1;
    EXPECT_EQ(m_cfg.GetRecordBeginTime(), 5);
    m_cfg.GetWarnLowBat(&v, &c);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(c, 5);
    m_cfg.GetWarnHasTC(&v, &c);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(c, 5);
    m_cfg.GetWarnCoTemp(&v, &c);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(c, 5);
    ASSERT_NE(m_cfg.GetDiagnoseRel(), nullptr);
    ASSERT_NE(m_cfg.m_pVIRel, nullptr);
}

TEST_F(ConfigCtrl, SelfRunPairsAndNoSection)
{
    // The values are read in a chain: 118 is the last one before the missing WarnHasTC pair and
    // fills both of its places, while the missing WarnCoTemp condition repeats the 1 just before
    // it.
    WriteText(m_configPath,
              "[LanguageFile]\r\nString_CN=strings_cn.ini\r\n[DeviceSelfRun]\r\nRecordBeginTime=5\r\n"
              "WarnLowBat=1\r\nWarnLowBatCon=118\r\nWarnCoTemp=1\r\n");
    ASSERT_EQ(m_cfg.Init(&m_tb), 0);
    int v = -1, c = -1;
    m_cfg.GetWarnLowBat(&v, &c);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(c, 118);
    m_cfg.GetWarnHasTC(&v, &c); // both missing: the value before them
    EXPECT_EQ(v, 118);
    EXPECT_EQ(c, 118);
    m_cfg.GetWarnCoTemp(&v, &c);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(c, 1);
    EXPECT_STREQ(m_cfg.GetTCTablePath(), ""); // no table named
    m_cfg.Uninit();

    WriteText(m_configPath, "[LanguageFile]\r\nString_CN=strings_cn.ini\r\n");
    // A new controller is needed to see the starting values, because Uninit keeps the self-run
    // values of the old one. With no section to read, the chain starts from 0.
    CConfigCtrl fresh;
    ASSERT_EQ(fresh.Init(&m_tb), 0);
    EXPECT_EQ(fresh.GetRecordBeginTime(), 0);
    fresh.GetWarnCoTemp(&v, &c);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(c, 0);
}

TEST_F(ConfigCtrl, UnitNamesAndValueTexts)
{
    // Unit numbers run from 1 to 41. Outside that range the answer is -1 with a cleared buffer; a
    // valid number without a key gives 0 and an empty text.
    ASSERT_EQ(m_cfg.Init(&m_tb), 0);
    EXPECT_EQ(Get(&CConfigCtrl::GetUnitName, 41), u"m/s\u00B2");
    EXPECT_EQ(Get(&CConfigCtrl::GetUnitName, 1), u"%");
    EXPECT_EQ(Get(&CConfigCtrl::GetUnitName, 2), u"ABCDEFGHIJKLMNO"); // cut to 15
    EXPECT_EQ(Get(&CConfigCtrl::GetUnitName, 42, -1), u"");          // cleared
    EXPECT_EQ(Get(&CConfigCtrl::GetUnitName, 0, -1), u"");
    EXPECT_EQ(Get(&CConfigCtrl::GetUnitName, 3), u"");                // no key: empty, 0

    EXPECT_EQ(Get(&CConfigCtrl::GetFuelSysStatusText, 2), u"closed loop");
    EXPECT_EQ(Get(&CConfigCtrl::GetMilText, 1), u"\u706F\u4EAE");
    EXPECT_EQ(Get(&CConfigCtrl::GetPosText, 3), u"fix");
    EXPECT_EQ(Get(&CConfigCtrl::GetCSASText, 1), u"");
    EXPECT_EQ(Get(&CConfigCtrl::GetVehicleStatusText, 3), u"connected");
    // The stored text has 200 units; 127 of them and the terminator fill a 128-unit buffer.
    EXPECT_EQ(Get(&CConfigCtrl::GetSupportText, 1), std::u16string(127, u'x')); // cut to 127
    // This getter takes no number, so it does not fit the helper.
    char16_t out[128];
    EXPECT_EQ(m_cfg.GetUnknownText(out), 0);
    EXPECT_EQ(Text(out), u"?");
}

TEST_F(ConfigCtrl, TextSectionKeyRules)
{
    ASSERT_EQ(m_cfg.Init(&m_tb), 0);
    char16_t out[128];
    // Captures the buffer by reference, so each call sees the text written last.
    auto text = [&]() { return Text(out); };

    EXPECT_EQ(m_cfg.GetVIRel()->GetTitle(1036, out), 0);
    EXPECT_EQ(text(), u"speed");
    EXPECT_EQ(m_cfg.GetWarningRel()->GetTitle(1036, out), 0);
    EXPECT_EQ(text(), u"warn speed");
    EXPECT_EQ(m_cfg.GetFuelRel()->GetTitle(4096, out), 0);
    EXPECT_EQ(text(), u"fuel used");
    EXPECT_EQ(m_cfg.GetDriveRecordRel()->GetTitle(4097, out), 0);
    EXPECT_EQ(text(), u"distance");
    // A number without a key is no error here: the answer is 0 and the text of the call before is
    // replaced by an empty one.
    EXPECT_EQ(m_cfg.GetDriveRecordRel()->GetTitle(1, out), 0);
    EXPECT_EQ(text(), u"");

    CDiagnoseRel* d = m_cfg.GetDiagnoseRel();
    EXPECT_EQ(d->GetModeTitle(7, out), 0);
    EXPECT_EQ(text(), u"mode 7");
    // The argument is not the number in the key: 1 is answered from Item1_LeafTitle_Pos_3.
    EXPECT_EQ(d->GetLeafTitlePos(1, out), 0);
    EXPECT_EQ(text(), u"pos three");
    EXPECT_EQ(d->GetLeafTitleV(out), 0);
    EXPECT_EQ(text(), u"volts");
    // The three cases fit sensors counted from 1, two to a bank with flag 0 and four to a bank
    // with flag 1. Sensor 5 is then bank 3 sensor 1 or bank 2 sensor 1, and sensor 4 with flag 0
    // is bank 2 sensor 2.
    EXPECT_EQ(d->GetO2SensorTitle(5, 0, out), 0);
    EXPECT_EQ(text(), u"L2 b3 s1");
    EXPECT_EQ(d->GetO2SensorTitle(5, 1, out), 0);
    EXPECT_EQ(text(), u"L1 b2 s1");
    EXPECT_EQ(d->GetO2SensorTitle(4, 0, out), 0);
    EXPECT_EQ(text(), u"L1 b2 s2");
    // Number 1052 uses its plain key. For 1051 the last argument picks the line: 0 reads the L2
    // key, 1 the L1 key.
    EXPECT_EQ(d->GetModeItemSubTitleLine(1052, out, 1), 0);
    EXPECT_EQ(text(), u"sub 1052");
    EXPECT_EQ(d->GetModeItemSubTitleLine(1051, out, 0), 0);
    EXPECT_EQ(text(), u"sub L2 1051");
    EXPECT_EQ(d->GetModeItemSubTitleLine(1051, out, 1), 0);
    EXPECT_EQ(text(), u"sub L1 1051");
    EXPECT_EQ(d->GetTraceTitleLine(1074, out, 1), 0);
    EXPECT_EQ(text(), u"trace 1074");
    EXPECT_EQ(d->GetTraceTitleLine(1080, out, 1), 0);
    EXPECT_EQ(text(), u"trace L1 1080");
    EXPECT_EQ(d->GetTraceTitleLine(1080, out, 0), 0);
    EXPECT_EQ(text(), u"trace L2 1080");
    // Without a line argument the plain key is used, even though 1080 has line keys as well.
    EXPECT_EQ(d->GetTraceTitle(1080, out), 0);
    EXPECT_EQ(text(), u"trace plain 1080");
    EXPECT_EQ(d->GetTCRetOKText(out), 0);
    EXPECT_EQ(text(), u"ok");
    // TID and MID titles report a missing key; the others answer 0.
    EXPECT_EQ(d->GetTIDTitle(1, out), 0);
    EXPECT_EQ(text(), u"tid one");
    // Even with the -1 the buffer is emptied, so no text of an earlier call remains.
    EXPECT_EQ(d->GetTIDTitle(2, out), -1);
    EXPECT_EQ(text(), u"");
    EXPECT_EQ(d->GetMIDTitle(1, out), 0);
    EXPECT_EQ(d->GetMIDTitle(9, out), -1);
    EXPECT_EQ(d->GetVinTitle(out), 0);
    EXPECT_EQ(text(), u"");
}

TEST_F(ConfigCtrl, InitRunsOncePerUninit)
{
    ASSERT_EQ(m_cfg.Init(&m_tb), 0);
    // A changed configuration is not read by a second Init.
    WriteText(m_configPath, "[SampleTCSpan]\r\nPid_0x0C=7\r\n");
    // The refused call leaves the loaded values as they were: the span is still 500, although the
    // file now says 7.
    EXPECT_EQ(m_cfg.Init(&m_tb), -1);
    EXPECT_EQ(m_cfg.GetSampleTCSpan(0x0C), 500);
    CVIRel* sections = m_cfg.GetVIRel();
    EXPECT_NE(sections, nullptr);

    // Uninit takes back the spans, the table path and the text sections, so section pointers must
    // be fetched again after the next Init.
    EXPECT_EQ(m_cfg.Uninit(), 0);
    EXPECT_EQ(m_cfg.GetSampleTCSpan(0x0C), 0);
    EXPECT_STREQ(m_cfg.GetTCTablePath(), "");
    EXPECT_EQ(m_cfg.GetVIRel(), nullptr);
    EXPECT_EQ(m_cfg.GetDiagnoseRel(), nullptr);
    EXPECT_EQ(m_cfg.GetRecordBeginTime(), 5); // self-run values stay
    // Without an Init this getter refuses before it touches the buffer, unlike GetUnitName with a
    // bad number after one.
    EXPECT_EQ(Get(&CConfigCtrl::GetPosText, 3, -1), std::u16string(128, u'#')); // untouched
    EXPECT_EQ(m_cfg.ForceSaveStaticInfo(), 0);
    EXPECT_EQ(m_cfg.Pause(), 0);
    EXPECT_EQ(m_cfg.Resume(), 0);
    EXPECT_EQ(m_cfg.ForceSaveToFileSys(), 0);
    // A null tool box has its own answer, -4, apart from the -1 of a repeated or failed Init.
    EXPECT_EQ(m_cfg.Init(nullptr), -4);
}

TEST_F(ConfigCtrl, MissingFiles)
{
    // No configuration file: nothing read, no string file, getters refuse.
    CToolBox none;
    none.SetConfigFilePath(m_dir.File("cfg/absent.ini").c_str());
    CConfigCtrl a;
    EXPECT_EQ(a.Init(&none), -1);
    EXPECT_EQ(a.GetSampleTCSpan(0x0C), 0);
    EXPECT_STREQ(a.GetTCTablePath(), "");
    EXPECT_EQ(a.GetDiagnoseRel(), nullptr);
    // The # shows that the refusing getters write nothing.
    char16_t out[128] = {u'#', 0};
    EXPECT_EQ(a.GetUnitName(1, out), -1);
    EXPECT_EQ(a.GetMilText(1, out), -1);
    EXPECT_EQ(out[0], u'#'); // untouched

    // A string file that does not load: the rest is read, the sections are
    // absent, texts come back empty, and Init is refused until Uninit.
    WriteText(m_configPath, "[SampleTCSpan]\r\nPid_0x0D=250\r\n[LanguageFile]\r\nString_CN=absent.ini\r\n");
    CConfigCtrl b;
    // Init answers -1 as in the case above, but here the configuration itself was read. That is
    // why the span is there and GetMilText gives 0 with an empty text, not -1.
    EXPECT_EQ(b.Init(&m_tb), -1);
    EXPECT_EQ(b.GetSampleTCSpan(0x0D), 250);
    EXPECT_EQ(b.GetVIRel(), nullptr);
    EXPECT_EQ(b.GetMilText(1, out), 0);
    EXPECT_EQ(out[0], 0);
    // A failed string file still counts as an Init, so a retry has to go through Uninit first,
    // even once the file is in order.
    EXPECT_EQ(b.Init(&m_tb), -1);
    b.Uninit();
    WriteText(m_configPath, kConfig);
    EXPECT_EQ(b.Init(&m_tb), 0);
    EXPECT_NE(b.GetVIRel(), nullptr);
}

TEST_F(ConfigCtrl, TextsFromSeveralThreadsAtOnce)
{
    // Init is finished before the first thread starts and nothing calls Uninit meanwhile, so the
    // threads do nothing but read.
    ASSERT_EQ(m_cfg.Init(&m_tb), 0);
    std::vector<std::thread> threads;
    // One counter per thread, so counting needs no lock.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the vector
        // of counters outlives the threads.
        threads.emplace_back([this, t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                char16_t out[128];
                if (m_cfg.GetUnitName(1, out) != 0 || std::u16string(out) != u"%") {
                    ++wrong[t];
                }
                if (m_cfg.GetVIRel()->GetTitle(1036, out) != 0 || std::u16string(out) != u"speed") {
                    ++wrong[t];
                }
                if (m_cfg.GetSampleTCSpan(0x0C) != 500) {
                    ++wrong[t];
                }
            }
        });
    }
    for (std::thread& th : threads) {
        // Joining comes before the counters are read, which makes the threads' writes visible
        // here.
        th.join();
    }
    for (int w : wrong) {
        EXPECT_EQ(w, 0);
    }
}
