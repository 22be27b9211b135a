// The core's configuration controller over a configuration file and a string
// file from the input, then every look-up it answers: spans, self-run values,
// unit names, value and status texts and the five text sections, with keys
// from the input. Every text ends inside its 128-unit buffer (unit names
// inside 16 units) and nothing past it is touched.
//   input: length of the configuration (2 bytes), eight look-up numbers
//   (2 bytes each), the configuration, then the string file.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"

using namespace Obd2Core;

namespace {

// Size of the buffer each look-up writes into, and the default limit within which its text must
// end.
constexpr int kUnits = 128;
// Must not be zero: a look-up that reports a text but writes nothing then has no terminator and
// fails the check.
constexpr char16_t kGuard = 0xBEEF;

// A text buffer with a guard after its 128 units.
struct Text {
    // The 8 units after the first 128 belong to no look-up; a write that runs over the end shows
    // up there.
    char16_t units[kUnits + 8];
    Text()
    {
        // The whole buffer is filled, not just the tail, so a zero found later was written by the
        // look-up.
        for (char16_t& u : units) {
            u = kGuard;
        }
    }
    char16_t* Out() { return units; }
    // Ends within limit units; the guard past the buffer is untouched.
    void Check(int limit) const
    {
        bool ended = false;
        for (int i = 0; i < limit && !ended; ++i) {
            ended = units[i] == 0;
        }
        KV_FUZZ_CHECK(ended);
        // The guard starts at unit 128 whatever the limit is; a smaller limit only moves the place
        // by which the text must have ended.
        for (int i = kUnits; i < kUnits + 8; ++i) {
            KV_FUZZ_CHECK(units[i] == kGuard);
        }
    }
};

// Runs one look-up on a fresh buffer, so no terminator is left over from an earlier call. Only 0
// and -1 are accepted as answers, and after -1 the buffer is not examined.
template <class F>
void Look(F f, int limit = kUnits)
{
    Text t;
    const int r = f(t.Out());
    KV_FUZZ_CHECK(r == 0 || r == -1);
    if (r == 0) {
        t.Check(limit);
    }
}

} // namespace

// Splits the input into the two files and eight numbers, starts the controller over them and asks
// it everything, first directly and then through its text sections. A refused Init does not end
// the run: the direct look-ups have to cope with that state too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    box.Reset();
    kvfuzz::Bytes in(data, size);
    size_t configLen = in.Take();
    configLen |= static_cast<size_t>(in.Take()) << 8;
    int n[8];
    for (int& v : n) {
        // The cast makes the numbers signed, from -32768 to 32767, so bytes 0xFF 0xFF become -1
        // and negative keys reach the look-ups.
        v = static_cast<int16_t>(in.Take() | (in.Take() << 8));
    }
    // Keeps the split inside the input. With a length of 500 and 120 bytes left, the configuration
    // takes all 120 and the string file is empty; unclamped, the subtraction below would wrap
    // around.
    if (configLen > in.Size()) {
        configLen = in.Size();
    }
    const std::string dir = box.Work() + "cfg/";
    kvfuzz::WriteFile(dir + "core.ini", in.Data(), configLen);
    // The seeds' configuration gives this name under String_CN, so a mutated input that keeps the
    // entry still refers to this file.
    kvfuzz::WriteFile(dir + "strings.ini", in.Data() + configLen, in.Size() - configLen);

    // Declared before the controller, which is handed its address in Init, and therefore destroyed
    // after it. Both paths are set before Init runs.
    CToolBox toolBox;
    toolBox.SetConfigFilePath((dir + "core.ini").c_str());
    toolBox.SetDataDir(box.Work().c_str());
    CConfigCtrl config;
    const int init = config.Init(&toolBox);
    KV_FUZZ_CHECK(init == 0 || init == -1);
    // Checked whatever Init returned: the path must be terminated within its field after a failure
    // as well.
    KV_FUZZ_CHECK(std::memchr(config.GetTCTablePath(), 0, SYS_MAX_PATH) != nullptr);
    // The fixed numbers cover the last index of the table and the first one past it on every run;
    // the spans returned are not compared with anything.
    for (int pid : {n[0], 0, 12, CConfigCtrl::kSpanCount - 1, CConfigCtrl::kSpanCount}) {
        config.GetSampleTCSpan(pid);
    }
    int value = 0;
    int condition = 0;
    config.GetWarnLowBat(&value, &condition);
    config.GetWarnHasTC(&value, &condition);
    config.GetWarnCoTemp(&value, &condition);

    // Unit names get the tighter limit of 16, which leaves 15 units of text and the terminator.
    for (int type : {n[1], 0, 1, CConfigCtrl::kUnitTypeCount, CConfigCtrl::kUnitTypeCount + 1}) {
        Look([&](char16_t* out) { return config.GetUnitName(type, out); }, 16);
    }
    for (int k : {n[2], n[3], 0, 1}) {
        Look([&](char16_t* out) { return config.GetFuelSysStatusText(k, out); });
        Look([&](char16_t* out) { return config.GetCSASText(k, out); });
        Look([&](char16_t* out) { return config.GetOBDSUPText(k, out); });
        Look([&](char16_t* out) { return config.GetAISText(k, out); });
        Look([&](char16_t* out) { return config.GetMilText(k, out); });
        Look([&](char16_t* out) { return config.GetSupportText(k, out); });
        Look([&](char16_t* out) { return config.GetFinishText(k, out); });
        Look([&](char16_t* out) { return config.GetEnableText(k, out); });
        Look([&](char16_t* out) { return config.GetExistText(k, out); });
        Look([&](char16_t* out) { return config.GetPosText(k, out); });
        Look([&](char16_t* out) { return config.GetTestRetText(k, out); });
        Look([&](char16_t* out) { return config.GetVehicleStatusText(k, out); });
    }
    Look([&](char16_t* out) { return config.GetUnknownText(out); });
    Look([&](char16_t* out) { return config.GetNoAnswerText(out); });
    Look([&](char16_t* out) { return config.GetNoFreezeFrameText(out); });
    Look([&](char16_t* out) { return config.GetNotRunText(out); });

    // Sections are demanded only after a successful Init; the code below tests for null because a
    // failed one promises nothing.
    if (init == 0) {
        KV_FUZZ_CHECK(config.GetVIRel() != nullptr && config.GetDiagnoseRel() != nullptr);
    }
    // The sections answer their own codes; only the texts are checked.
    auto text = [](auto f) {
        // Stricter than Look: the result is ignored, so even a look-up that finds no title must
        // leave a terminated text in the buffer.
        Text t;
        f(t.Out());
        t.Check(kUnits);
    };
    // 1051 and 1036 are title numbers the "texts" seed defines, so they are asked even when the
    // input's own three numbers match nothing.
    for (int k : {n[4], n[5], n[6], 1051, 1036}) {
        // This one test stands for all four sections used below, so they have to exist together.
        if (config.GetVIRel() != nullptr) {
            text([&](char16_t* out) { return config.GetVIRel()->GetTitle(k, out); });
            text([&](char16_t* out) { return config.GetWarningRel()->GetTitle(k, out); });
            text([&](char16_t* out) { return config.GetFuelRel()->GetTitle(k, out); });
            text([&](char16_t* out) { return config.GetDriveRecordRel()->GetTitle(k, out); });
        }
        CDiagnoseRel* d = config.GetDiagnoseRel();
        if (d == nullptr) {
            continue;
        }
        text([&](char16_t* out) { return d->GetModeTitle(k, out); });
        text([&](char16_t* out) { return d->GetModeItemSubTitle(k, out); });
        // n[7] serves as a set of flags: bit 1 here, bit 2 for the oxygen sensor title and bit 4
        // for the trace line. The "texts" seed passes 3, which sets the first two and leaves the
        // third clear.
        text([&](char16_t* out) { return d->GetModeItemSubTitleLine(k, out, n[7] & 1); });
        text([&](char16_t* out) { return d->GetLeafTitleFSS(k, out); });
        text([&](char16_t* out) { return d->GetLeafTitleSFTB(k, out); });
        text([&](char16_t* out) { return d->GetLeafTitleLFTB(k, out); });
        text([&](char16_t* out) { return d->GetLeafTitleMonitorStat(k, out); });
        text([&](char16_t* out) { return d->GetLeafTitleMonitorStatCI(k, out); });
        text([&](char16_t* out) { return d->GetLeafTitlePos(k, out); });
        text([&](char16_t* out) { return d->GetLeafTitleESIncline(k, out); });
        text([&](char16_t* out) { return d->GetO2SensorTitle(k, n[7] & 2, out); });
        text([&](char16_t* out) { return d->GetTIDTitle(k, out); });
        text([&](char16_t* out) { return d->GetMIDTitle(k, out); });
        text([&](char16_t* out) { return d->GetTCKindTitle(k, out); });
        text([&](char16_t* out) { return d->GetTraceTitle(k, out); });
        text([&](char16_t* out) { return d->GetTraceTitleLine(k, out, n[7] & 4); });
        text([&](char16_t* out) { return d->GetTCTitle(k, out); });
    }
    // These titles take no key, so once per input is enough.
    if (CDiagnoseRel* d = config.GetDiagnoseRel()) {
        text([&](char16_t* out) { return d->GetLeafTitleV(out); });
        text([&](char16_t* out) { return d->GetLeafTitleC(out); });
        text([&](char16_t* out) { return d->GetLeafTitleSTFT(out); });
        text([&](char16_t* out) { return d->GetLeafTitleER(out); });
        text([&](char16_t* out) { return d->GetVinTitle(out); });
        text([&](char16_t* out) { return d->GetCALIDTitle(out); });
        text([&](char16_t* out) { return d->GetCVNTitle(out); });
        text([&](char16_t* out) { return d->GetCurValueTitle(out); });
        text([&](char16_t* out) { return d->GetMinValueTitle(out); });
        text([&](char16_t* out) { return d->GetMaxValueTitle(out); });
        text([&](char16_t* out) { return d->GetRetValueTitle(out); });
        text([&](char16_t* out) { return d->GetTestValueTitle(out); });
        text([&](char16_t* out) { return d->GetTIDColumnTitle(out); });
        text([&](char16_t* out) { return d->GetCIDColumnTitle(out); });
        text([&](char16_t* out) { return d->GetMIDColumnTitle(out); });
        text([&](char16_t* out) { return d->GetTCRetOKText(out); });
        text([&](char16_t* out) { return d->GetTCNoFindText(out); });
        text([&](char16_t* out) { return d->GetTCDescSubTitle(out); });
        text([&](char16_t* out) { return d->GetTCPhenomenaSubTitle(out); });
        text([&](char16_t* out) { return d->GetTCReasonSubTitle(out); });
        text([&](char16_t* out) { return d->GetTCResolSubTitle(out); });
    }
    // Uninit must succeed after a failed Init too. The containment check comes last so that it
    // also covers whatever shutdown writes.
    KV_FUZZ_CHECK(config.Uninit() == 0);
    box.CheckContained();
    return 0;
}

namespace {

// Little-endian UTF-16 behind its byte order mark: U+706F is stored as 6F 70.
std::vector<uint8_t> Utf16(const std::u16string& text)
{
    std::vector<uint8_t> out = {0xFF, 0xFE};
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

// Builds the 18-byte head the target reads, then both files. Missing numbers become 0, so {0, 2,
// 3} is followed by five zeros. The length field has 16 bits, so the configuration must stay below
// 65536 bytes.
std::vector<uint8_t> Seed(const std::string& config, const std::vector<uint8_t>& strings, std::vector<int> n)
{
    std::vector<uint8_t> head = {static_cast<uint8_t>(config.size()), static_cast<uint8_t>(config.size() >> 8)};
    n.resize(8, 0);
    for (int v : n) {
        head.push_back(static_cast<uint8_t>(v));
        head.push_back(static_cast<uint8_t>(v >> 8));
    }
    return kvfuzz::Concat(kvfuzz::Concat(head, kvfuzz::FromText(config)), strings);
}

} // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    const std::string config = "[SampleTCSpan]\r\nPid_0x0C=500\r\n[LanguageFile]\r\ntctable_CN=tc.db\r\n"
                               "String_CN=strings.ini\r\n[DeviceSelfRun]\r\nRecordBeginTime=5\r\nWarnLowBat=11\r\n";
    const std::u16string strings =
        u"[UnitRel]\r\nRPM=rpm\r\nTemperature=ABCDEFGHIJKLMNOPQRST\r\n[ValueRel]\r\nFuelSysStatus_2=closed loop\r\n"
        u"Mil_1=\u706F\u4EAE\r\nUnknown=?\r\n[VehicleStatus]\r\nStatus_3=connected\r\n[VIRel]\r\nTitle_1051=Engine speed\r\n"
        u"[DiagnoseModeRel]\r\nTitle_7=mode 7\r\nItem1_SubTitle_L1_1051=sub L1\r\nL1_B2S1=L1 b2 s1\r\nTIDTitle_1=tid\r\n"
        u"[DiagnoseTraceRel]\r\nTitle_1036=trace\r\n[WarningRel]\r\nTitle_1036=warn\r\n[FuelRel]\r\nTitle_4096=fuel\r\n"
        u"[DriveRecordRel]\r\nTitle_4097=distance\r\n";
    // The numbers hit entries above: 12 is the 0x0C of the PID entry, 2 finds FuelSysStatus_2,
    // 1051 the engine speed title and 7 the mode title.
    kvfuzz::WriteSeed(folder, "texts", Seed(config, Utf16(strings), {12, 3, 2, 1, 1051, 7, 1, 3}));
    std::u16string longText = u"[ValueRel]\r\nPos_3=";
    // 300 units cannot fit the 128-unit buffer, and the third number, 3, asks for this very entry.
    // The 40 percent signs do the same to the 16-unit limit of unit names.
    longText.append(300, u'x');
    longText += u"\r\n[UnitRel]\r\nPercent=";
    longText.append(40, u'%');
    kvfuzz::WriteSeed(folder, "long_texts", Seed(config, Utf16(longText + u"\r\n"), {0, 2, 3}));
    // The configuration names a file that is never written, while strings.ini is laid empty.
    kvfuzz::WriteSeed(folder, "no_string_file",
                      Seed("[LanguageFile]\r\nString_CN=absent.ini\r\n", {}, {}));
    return 0;
}
