// The maker adapter's "ATX" commands and its device-file exchange, against a
// scripted adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/link/driver/Obd2Lib.h"
#include "core/link/driver/Obd2ResultDefine.h"
#include "systemlib/system/systemapi.h"
#include "MakerScriptedAdapter.h"

namespace {

// Builds the string byte by byte, so zero bytes inside the list are kept; a string made from a C
// literal would end at the first one.
std::string Bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// Frames one record: 0xBB, stuffed content with its checksum, 0xEE.
std::string Frame(uint32_t time, uint8_t kind, uint8_t pid, const std::string& data, int checksumDelta = 0)
{
    // The content is 0x02, the time in four bytes with the highest first, kind, pid, data length
    // and data, followed by the checksum. Without data that is nine bytes before stuffing.
    std::string content;
    content.push_back(0x02);
    content.push_back(static_cast<char>(time >> 24));
    content.push_back(static_cast<char>(time >> 16));
    content.push_back(static_cast<char>(time >> 8));
    content.push_back(static_cast<char>(time));
    content.push_back(static_cast<char>(kind));
    content.push_back(static_cast<char>(pid));
    // The length has one byte, so data may hold at most 255 bytes. It counts the bytes before
    // stuffing.
    content.push_back(static_cast<char>(data.size()));
    content += data;
    // The sum modulo 256 runs from the leading 0x02 to the last data byte; the frame's delimiters
    // are not part of it.
    uint8_t sum = 0;
    for (char c : content) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    // A nonzero checksumDelta makes a frame that is well formed but fails its check. The checksum
    // is added before stuffing because it can itself be one of the escaped values.
    content.push_back(static_cast<char>(sum + checksumDelta));
    std::string out(1, static_cast<char>(0xBB));
    // The three special bytes become 0xAA and their low four bits, for example 0xBB becomes AA 0B.
    // A bare 0xBB or 0xEE therefore occurs only as a delimiter, and 0xAA needs escaping as it
    // starts the pairs.
    for (char c : content) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == 0xAA) out += Bytes({0xAA, 0x0A});
        else if (b == 0xBB) out += Bytes({0xAA, 0x0B});
        else if (b == 0xEE) out += Bytes({0xAA, 0x0E});
        else out.push_back(c);
    }
    out.push_back(static_cast<char>(0xEE));
    return out;
}

// Ends a device file: a frame whose only content byte is 0x03, followed by its checksum, also
// 0x03. Data records start with 0x02 instead.
const std::string kEnd = Bytes({0xBB, 0x03, 0x03, 0xEE});

// Keeps the percentages in order, since the tests look at the first and the last two calls.
struct ProgressLog : IObd2DeviceTourFileTransferListener {
    std::vector<int> calls;
    void OnProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t*) override { calls.push_back(percent); }
};

// Stores every OnFinish result rather than the last, so a second call would show up in the
// comparison.
struct UpdateLog : IObd2DevicesoftWareUpdateListener {
    int progress = 0;
    std::vector<int> finish;
    void OnProgress(int32_t) override { ++progress; }
    void OnFinish(int32_t result) override { finish.push_back(result); }
};

// Each test gets a fresh driver on its own scripted adapter. The driver holds pointers to adapter
// and abortFlag, so both stay fixture members and TearDown releases the driver while they still
// exist.
class MakerCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        // The file list and the download wrap their own command in these three: transfer switch,
        // echo off, echo on. With the answers set here, a test scripts only the command it is
        // about.
        adapter.answers = {{"AT E0", "OK"}, {"AT E1", "OK"}, {"ATX31 256", "OK"}};
        ctrl = new obd2lib_qv305::CObd2Ctrl();
        ctrl->SetChunnel(&adapter);
        ctrl->SetAbortFlag(&abortFlag);
    }
    void TearDown() override
    {
        ctrl->Release();
        SysTestClockRemove();
    }

    // A record as the file list would give it, but with only name and size set. The name goes into
    // the download path; the size feeds the limit on how much is read.
    tagOBD2DeviceTourRecordIdx_t Record(const char* name, uint32_t size)
    {
        tagOBD2DeviceTourRecordIdx_t rec;
        std::memset(&rec, 0, sizeof(rec));
        // Copies without a length check, so the name must fit szName with its terminator.
        std::strcpy(rec.szName, name);
        rec.uiSize = size;
        return rec;
    }

    // Replies to the download command: the echo alone, then each chunk.
    void ScriptDownload(const std::vector<std::string>& stream)
    {
        // The stream is captured by copy: the handler runs during the later driver call, when a
        // braced list passed by the test is already gone.
        adapter.onCommand = [this, stream](const std::string& cmd) {
            // rfind with position 0 tests for a prefix. Returning false leaves all other commands
            // to the answers table.
            if (cmd.rfind("ATX26 ", 0) != 0) return false;
            // The echo is a chunk of its own, so the file data starts with a later read.
            // StreamBytesBehindTheEchoAreKeptEvenAfterZeroBytes covers the case where both come
            // together.
            adapter.Queue(cmd + "\r");
            for (const std::string& c : stream) adapter.Queue(c);
            return true;
        };
    }

    MakerScriptedAdapter adapter;
    int32_t abortFlag = 0;
    obd2lib_qv305::CObd2Ctrl* ctrl = nullptr;
};

// ---------------------------------------------------------------- single commands

TEST_F(MakerCommands, SingleCommandsSendTheirExactTexts)
{
    struct Case {
        // Serves both as the key of the scripted answer and as the expected write, so a wrong text
        // fails twice.
        const char* sent;
        std::function<int(obd2lib_qv305::CObd2Ctrl&)> run;
    };
    // Numbers go out in decimal with their sign. DeviceSetOptionX05 sends its first argument as a
    // digit and the other two as flags: (9, 7, -1) becomes 911, since every nonzero flag turns
    // into 1. The switch works alike: 5 sends ATX08, 0 sends ATX09.
    const std::vector<Case> cases = {
        {"ATX28 2000,50", [](auto& c) { return c.DeviceSetX28(); }},
        {"ATX01 86400", [](auto& c) { return c.DeviceSetTime(86400); }},
        {"ATX11 -3", [](auto& c) { return c.DeviceSetParamX11(-3); }},
        {"ATX12 2AuWHZr9", [](auto& c) { return c.DeviceSetVehicleID("2AuWHZr9"); }},
        {"ATX05 110", [](auto& c) { return c.DeviceSetOptionX05(1, 1, 0); }},
        {"ATX05 000", [](auto& c) { return c.DeviceSetOptionX05(0, 0, 0); }},
        {"ATX05 911", [](auto& c) { return c.DeviceSetOptionX05(9, 7, -1); }},
        {"ATX08", [](auto& c) { return c.DeviceSetSwitchX08(5); }},
        {"ATX09", [](auto& c) { return c.DeviceSetSwitchX08(0); }},
        {"ATX29 YARX/2AuWHZr9/00012C1D.txt", [](auto& c) { return c.DeviceDelFileByVehicleID("2AuWHZr9", "00012C1D.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Without this the commands of the previous case would still be counted.
        adapter.writes.clear();
        adapter.answers[c.sent] = "OK";
        EXPECT_EQ(0, c.run(*ctrl));
        // Stops the test here, as the next line reads writes[0].
        ASSERT_EQ(1u, adapter.writes.size());
        EXPECT_EQ(c.sent, adapter.writes[0]);
        // Refused ("?") or answered without OK: -1.
        adapter.answers[c.sent] = "?";
        EXPECT_EQ(-1, c.run(*ctrl));
        adapter.answers[c.sent] = "BUSY";
        EXPECT_EQ(-1, c.run(*ctrl));
    }
}

// The option text has one place for the index. With 10 the three digits would become four (1011),
// and -1 would add a sign, so both are turned down with -4 before anything is sent.
TEST_F(MakerCommands, OptionIndexOutsideOneDigitIsRefusedUnsent)
{
    EXPECT_EQ(-4, ctrl->DeviceSetOptionX05(10, 1, 1));
    EXPECT_EQ(-4, ctrl->DeviceSetOptionX05(-1, 1, 1));
    EXPECT_TRUE(adapter.writes.empty());
}

TEST_F(MakerCommands, DeviceIdNeedsOnlyAnAnswer)
{
    char id[32];
    // Fills the buffer with nonzero bytes, so a missing terminator or an untouched buffer cannot
    // pass for a correct text.
    std::memset(id, 'x', sizeof(id));
    adapter.answers["ATX03"] = "QV305-0042";
    EXPECT_EQ(0, ctrl->DeviceGetID(id));
    EXPECT_STREQ("QV305-0042", id);
    // An answer of 32 characters or more leaves the text empty.
    adapter.answers["ATX03"] = std::string(40, 'A');
    // The result is still 0, so a caller that needs the id must also check for an empty text. The
    // longest id that fits is 31 characters and the terminator.
    EXPECT_EQ(0, ctrl->DeviceGetID(id));
    EXPECT_STREQ("", id);
    adapter.silent = true;
    EXPECT_EQ(-1, ctrl->DeviceGetID(id));
}

// OnFinish is called before the method returns and exactly once, without any progress call before
// it.
TEST_F(MakerCommands, SoftwareUpdateReportsFailureAtOnceAndSendsNothing)
{
    UpdateLog log;
    EXPECT_EQ(-1, ctrl->DeviceUpdateSoftware(&log, "/no/such/firmware.bin"));
    EXPECT_EQ(std::vector<int>{-1}, log.finish);
    EXPECT_EQ(0, log.progress);
    EXPECT_TRUE(adapter.writes.empty());
}

// ---------------------------------------------------------------- recording list

tagObd2DevicePidList_t MakeList(int n)
{
    tagObd2DevicePidList_t list;
    std::memset(&list, 0, sizeof(list));
    list.nCount = n;
    // Consecutive pids starting at 0x0C, so an item's position can be read from the command: item
    // 20 is pid 0x0C + 20 = 0x20.
    for (int i = 0; i < n; ++i) list.items[i] = {1, 0x0C + i, 1};
    return list;
}

TEST_F(MakerCommands, PidListOfFourIsOneBatch)
{
    tagObd2DevicePidList_t list = MakeList(0);
    list.nCount = 4;
    list.items[0] = {1, 0x0C, 1};
    list.items[1] = {1, 0x0D, 1};
    list.items[2] = {1, 0x0F, 1};
    // Each entry is sent as two hex digits of mode, two of pid and four for the third field. Here
    // 0x101 and 0x11A are cut to 01 and 1A, giving 011A0001.
    list.items[3] = {0x101, 0x11A, 1};  // only the low bytes are sent
    const std::string cmd = "ATX04 010C0001, 010D0001, 010F0001, 011A0001";
    adapter.answers[cmd] = "OK";
    EXPECT_EQ(0, ctrl->DeviceSetPidList(&list));
    EXPECT_EQ(std::vector<std::string>{cmd}, adapter.writes);
}

// A batch holds ten entries, so 23 go out as 10 + 10 + 3. The first command is ATX04 and the
// following ones are ATX07.
TEST_F(MakerCommands, PidListOf23IsSentInBatchesAndStopsAtTheFirstRefusal)
{
    const tagObd2DevicePidList_t list = MakeList(23);
    std::vector<std::string> sent;
    adapter.onCommand = [&](const std::string& cmd) {
        sent.push_back(cmd);
        // Answers with the echo, the reply and the prompt. The count includes the command just
        // stored, so the second batch is the refused one.
        adapter.Queue(cmd + "\r" + (sent.size() == 2 ? "?" : "OK") + "\r\r>");
        return true;
    };
    EXPECT_EQ(-1, ctrl->DeviceSetPidList(&list));
    // Two commands and not three: nothing follows a refused batch.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(0u, sent[0].rfind("ATX04 ", 0));
    EXPECT_EQ(0u, sent[1].rfind("ATX07 ", 0));
    // One space after the command word and nine after the commas make ten entries.
    EXPECT_EQ(10, std::count(sent[0].begin(), sent[0].end(), ' '));

    // The run starts over with ATX04; nothing of the refused run is remembered.
    sent.clear();
    adapter.onCommand = [&](const std::string& cmd) {
        sent.push_back(cmd);
        adapter.Queue(cmd + "\r" + "OK" + "\r\r>");
        return true;
    };
    EXPECT_EQ(0, ctrl->DeviceSetPidList(&list));
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(3, std::count(sent[2].begin(), sent[2].end(), ' '));
    // Entries 20 to 22, with pids 0x0C + 20 = 0x20 up to 0x22.
    EXPECT_EQ("ATX07 01200001, 01210001, 01220001", sent[2]);
}

TEST_F(MakerCommands, EmptyListIsRefusedAndAnAbortIsNoSuccess)
{
    tagObd2DevicePidList_t list = MakeList(0);
    EXPECT_EQ(-4, ctrl->DeviceSetPidList(&list));
    EXPECT_TRUE(adapter.writes.empty());

    // The abort arrives while the first batch is out: the rest is not sent,
    // and a partly stored list is reported as a failure.
    list = MakeList(15);
    adapter.onCommand = [&](const std::string& cmd) {
        adapter.Queue(cmd + "\rOK\r\r>");
        abortFlag = 1;
        return true;
    };
    EXPECT_EQ(-1, ctrl->DeviceSetPidList(&list));
    EXPECT_EQ(1u, adapter.writes.size());
}

// ---------------------------------------------------------------- device file list

TEST_F(MakerCommands, FileListKeepsTxtLinesWithStampAndBlocks)
{
    // Of these lines only the two that end in .txt before a comma are kept. The blank line, the
    // name without extension, the .log file and the line without a comma are skipped. The '>'
    // prompt ends the list, and it may arrive in a later chunk.
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd != "ATX25 2AuWHZr9") return false;
        adapter.Queue("\r\n00012C1D.txt,4096\rREADME,12\r00012C1E.log,100\rnocomma\r");
        adapter.Queue("0001ABCD.txt,0\r>");
        return true;
    };
    int32_t count = 0;
    tagOBD2DeviceTourRecordIdx_t* records = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileStatByVehicleID("2AuWHZr9", &count, &records));
    ASSERT_EQ(2, count);
    EXPECT_STREQ("00012C1D.txt", records[0].szName);
    EXPECT_EQ(4096u, records[0].uiSize);
    // The stamp is the file name read as hex: 0x00012C1D = 76829.
    EXPECT_EQ(76829u, records[0].uiStamp);
    EXPECT_EQ(3u, records[0].uiBlocks);
    EXPECT_EQ(0x1ABCDu, records[1].uiStamp);
    // An empty file still counts as one block.
    EXPECT_EQ(1u, records[1].uiBlocks);
    // The array belongs to the caller, who frees it with delete[].
    delete[] records;
    // The order matters: the transfer switch comes first, then the echo is off only around the
    // list command and is turned on again last.
    const std::vector<std::string> expected = {"ATX31 256", "AT E0", "ATX25 2AuWHZr9", "AT E1"};
    EXPECT_EQ(expected, adapter.Commands());
}

TEST_F(MakerCommands, FileListFailuresRestoreTheEcho)
{
    int32_t count = 0;
    tagOBD2DeviceTourRecordIdx_t* records = nullptr;
    // "ERROR" in the answer.
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd.rfind("ATX25", 0) != 0) return false;
        adapter.Queue("00012C1D.txt,4096\rERROR\r>");
        return true;
    };
    // The valid line before "ERROR" does not save the call.
    EXPECT_EQ(-1, ctrl->DeviceGetFileStatByVehicleID("ID", &count, &records));
    // Echo must be back on after a failure too, or later commands would meet an adapter in a
    // different state.
    EXPECT_EQ("AT E1", adapter.Commands().back());
    // A failed call can still hand over an array, so it is freed here as well; delete[] on null
    // does nothing.
    delete[] records;
    records = nullptr;

    // The adapter stops talking before its prompt: six empty reads.
    adapter.writes.clear();
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd.rfind("ATX25", 0) != 0) return false;
        adapter.Queue("00012C1D.txt,4096\r");
        return true;
    };
    EXPECT_EQ(-1, ctrl->DeviceGetFileStatByVehicleID("ID", &count, &records));
    // The records found before the silence are handed over together with the -1, and the caller
    // has to free them.
    EXPECT_EQ(1, count);  // what was found stays
    EXPECT_EQ("AT E1", adapter.Commands().back());
    delete[] records;
    records = nullptr;

    // The transfer switch is refused: nothing else is sent.
    adapter.writes.clear();
    adapter.answers["ATX31 256"] = "?";
    EXPECT_EQ(-1, ctrl->DeviceGetFileStatByVehicleID("ID", &count, &records));
    // The echo was not yet switched off at this point, so there is no AT E1 to send either.
    EXPECT_EQ(std::vector<std::string>{"ATX31 256"}, adapter.writes);
}

TEST_F(MakerCommands, FileListAcknowledgesEvery256Bytes)
{
    std::string lines;
    // Counting from 10 to 49 keeps all names at eight digits. Each line has 18 bytes, so the list
    // has 40 * 18 = 720.
    for (int i = 0; i < 40; ++i) lines += "000100" + std::to_string(10 + i) + ".txt,1000\r";
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd.rfind("ATX25", 0) != 0) return false;
        // Chunks of 100 bytes do not line up with 256, so the acknowledgements have to follow the
        // running total and not the single read.
        for (size_t p = 0; p < lines.size(); p += 100) adapter.Queue(lines.substr(p, 100));
        adapter.Queue(">");
        return true;
    };
    int32_t count = 0;
    tagOBD2DeviceTourRecordIdx_t* records = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileStatByVehicleID("ID", &count, &records));
    EXPECT_EQ(40, count);
    const size_t acks = std::count(adapter.writes.begin(), adapter.writes.end(), std::string("OK"));
    // 720 / 256 = 2, with the rest of 208 bytes left unacknowledged.
    EXPECT_EQ(lines.size() / 256, acks);
    delete[] records;
}

TEST_F(MakerCommands, FileListDropsNamesThatDoNotFitTheRecord)
{
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd.rfind("ATX25", 0) != 0) return false;
        adapter.Queue(std::string(300, 'A') + ".txt,5\r");  // longer than the name field
        adapter.Queue("00000001.txt," + std::string(40, '9') + "\r>");  // size text too long
        return true;
    };
    int32_t count = 0;
    tagOBD2DeviceTourRecordIdx_t* records = nullptr;
    // Lines that do not fit are skipped without failing the list: the result is 0 with no records.
    EXPECT_EQ(0, ctrl->DeviceGetFileStatByVehicleID("ID", &count, &records));
    EXPECT_EQ(0, count);
    delete[] records;
}

// ---------------------------------------------------------------- download

TEST_F(MakerCommands, DownloadDecodesOneFrame)
{
    // Written out by hand, so the decoder is checked without the Frame helper. After 0xBB and 0x02
    // come time 0x00012C1D, kind 1, pid 0x0C, length 4 and the four data bytes. The bytes from
    // 0x02 to 0xF8 add up to 444, and 444 - 256 = 188 = 0xBC is the checksum.
    const std::string frame = Bytes({0xBB, 0x02, 0x00, 0x01, 0x2C, 0x1D, 0x01, 0x0C, 0x04, 0x41, 0x0C, 0x1A, 0xF8, 0xBC, 0xEE});
    ScriptDownload({frame, kEnd});
    ProgressLog progress;
    // The size is the whole stream: 15 bytes of frame and 4 of end marker.
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00012C1D.txt", 19);
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileByVehicleIDAndFileIdx("2AuWHZr9", &rec, &progress, &count, &values));
    ASSERT_EQ(1, count);
    EXPECT_EQ(1u, values[0].uiKind);
    EXPECT_EQ(0x0Cu, values[0].uiPid);
    EXPECT_EQ(0x12C1Du, values[0].uiTime);
    ASSERT_EQ(1, values[0].values.nCount);
    // Pid 0x0C is a 16-bit value in quarters: 0x1AF8 = 6904, and 6904 / 4 = 1726.
    EXPECT_EQ(1726, static_cast<tagObd2ValueInt_t*>(values[0].values.pData)->nValue);
    // Makes the index size() - 2 below valid and requires at least one call before the 90.
    ASSERT_GE(progress.calls.size(), 3u);
    EXPECT_EQ(0, progress.calls.front());
    EXPECT_EQ(90, progress.calls[progress.calls.size() - 2]);
    EXPECT_EQ(100, progress.calls.back());
    // Frees the value buffers as well as the array; a plain delete[] would leak the buffers.
    Obd2LibFreeValues(count, values);
    const std::vector<std::string> expected = {"ATX31 256", "AT E0", "ATX26 YARX/2AuWHZr9/00012C1D.txt", "AT E1"};
    EXPECT_EQ(expected, adapter.Commands());
}

TEST_F(MakerCommands, DownloadUnstuffsAndSkipsBadFrames)
{
    // Time stamp 0x00BBAAEE holds all three escaped bytes.
    const std::string stuffed = Frame(0x00BBAAEE, 1, 0x0D, Bytes({0x41, 0x0D, 0x37}));
    // Carries the same data as the good frame behind it but time 5 instead of 6, so the time tells
    // which of the two was kept.
    const std::string badSum = Frame(5, 1, 0x05, Bytes({0x41, 0x05, 0x7B}), 1);
    const std::string good = Frame(6, 1, 0x05, Bytes({0x41, 0x05, 0x7B}));
    const std::string kind20 = Frame(7, 1, 0x20, Bytes({0x41, 0x20, 0x80, 0, 0, 0}));
    const std::string volts = Frame(8, 1, 0x42, Bytes({0x41, 0x42, 0x30, 0xD4}));
    const std::string codes = Frame(9, 3, 0x00, Bytes({0x43, 0x01, 0x33, 0x00, 0x00, 0x00, 0x00}));
    const std::string other = Frame(10, 9, 0x02, Bytes({0x49}));
    // Chunks hold several frames each, and the last one also holds the end marker, so frames are
    // found by their delimiters and not by read.
    ScriptDownload({stuffed + badSum, good + kind20 + volts, codes + other + kEnd});
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", 500);
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values));
    // Seven frames were sent and one has a bad checksum. Frames without a decoded value still
    // count.
    ASSERT_EQ(6, count);
    EXPECT_EQ(0x00BBAAEEu, values[0].uiTime);
    EXPECT_EQ(55, static_cast<tagObd2ValueInt_t*>(values[0].values.pData)->nValue);
    EXPECT_EQ(6u, values[1].uiTime);  // the frame with the bad checksum is gone
    // Temperature is the data byte less 40: 0x7B = 123, and 123 - 40 = 83.
    EXPECT_EQ(83, static_cast<tagObd2ValueInt_t*>(values[1].values.pData)->nValue);
    // Pid 0x20 keeps its record, but count 0 and a null buffer mean there is no value; users must
    // test for this before reading pData.
    EXPECT_EQ(0x20u, values[2].uiPid);
    EXPECT_EQ(0, values[2].values.nCount);
    EXPECT_EQ(nullptr, values[2].values.pData);
    // Millivolts in two bytes: 0x30D4 = 12500, which is 12.5 V.
    EXPECT_NEAR(12.5f, static_cast<tagObd2ValueFloat_t*>(values[3].values.pData)->fValue, 1e-4);
    EXPECT_EQ(3u, values[4].uiKind);
    // The payload has room for three codes; the two zero pairs are padding and are dropped.
    ASSERT_EQ(1, values[4].values.nCount);
    EXPECT_EQ(0x0133, static_cast<uint16_t*>(values[4].values.pData)[0]);
    EXPECT_EQ(9u, values[5].uiKind);
    EXPECT_EQ(0, values[5].values.nCount);
    Obd2LibFreeValues(count, values);
}

TEST_F(MakerCommands, DownloadOfOnlyTheEndMarkerHasNoData)
{
    ScriptDownload({kEnd});
    ProgressLog progress;
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", 0);
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;
    // The transfer itself succeeded, so progress still runs to 100, but the decoder finds no
    // record. That gives -17, distinct from the -1 of a broken transfer.
    EXPECT_EQ(-17, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, &progress, &count, &values));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, values);
    ASSERT_GE(progress.calls.size(), 3u);
    EXPECT_EQ(0, progress.calls.front());
    EXPECT_EQ(90, progress.calls[progress.calls.size() - 2]);
    EXPECT_EQ(100, progress.calls.back());
}

TEST_F(MakerCommands, StreamBytesBehindTheEchoAreKeptEvenAfterZeroBytes)
{
    // The adapter sends the first frame in the same packet as the echo; the
    // frame's time stamp starts with zero bytes.
    const std::string frame = Frame(0x00000102, 1, 0x0D, Bytes({0x41, 0x0D, 0x10}));
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd.rfind("ATX26 ", 0) != 0) return false;
        // Everything behind the echo's '\r' belongs to the file. The frame holds zero bytes, so
        // text functions that stop at zero would lose the rest of it.
        adapter.Queue(cmd + "\r" + frame);
        adapter.Queue(kEnd);
        return true;
    };
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", 100);
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values));
    ASSERT_EQ(1, count);
    EXPECT_EQ(0x102u, values[0].uiTime);
    Obd2LibFreeValues(count, values);
}

TEST_F(MakerCommands, AbortedOrStalledDownloadIsAFailureWithoutValues)
{
    const std::string frame = Frame(1, 1, 0x0D, Bytes({0x41, 0x0D, 0x10}));
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", 100);
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;

    // Abort after the first frame arrived.
    ProgressLog progress;
    adapter.onCommand = [&](const std::string& cmd) {
        if (cmd.rfind("ATX26 ", 0) != 0) return false;
        adapter.Queue(cmd + "\r");
        adapter.Queue(frame);
        return true;
    };
    struct AbortOnProgress : IObd2DeviceTourFileTransferListener {
        int32_t* flag;
        int calls = 0;
        void OnProgress(int32_t, const tagOBD2DeviceTourRecordIdx_t*) override
        {
            // Sets the flag from inside the driver's own callback, in the middle of the transfer.
            // The call count makes the moment the same on every run.
            if (++calls == 3) *flag = 1;
        }
    } aborter;
    aborter.flag = &abortFlag;
    // One complete frame had arrived by then, yet it is not handed out: a tour is delivered whole
    // or not at all.
    EXPECT_EQ(-1, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, &aborter, &count, &values));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, values);

    // No end marker: the adapter falls silent.
    abortFlag = 0;
    adapter.writes.clear();
    // The stream stops after one good frame, so only the missing end marker makes this a failure.
    ScriptDownload({frame});
    EXPECT_EQ(-1, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, &progress, &count, &values));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, values);
    EXPECT_EQ("AT E1", adapter.Commands().back());
    EXPECT_EQ(0, progress.calls.front());
    // 100 is reported only for a completed transfer, so a listener may take it as the end.
    EXPECT_EQ(0, std::count(progress.calls.begin(), progress.calls.end(), 100));

    // The command cannot be written whole.
    adapter.writes.clear();
    adapter.shortWrite = 1;
    EXPECT_EQ(-1, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values));
    // The echo was already off when the download command failed, so it is turned on again here
    // too.
    EXPECT_EQ("AT E1", adapter.Commands().back());
}

TEST_F(MakerCommands, DownloadAcknowledgesEvery256Bytes)
{
    std::string stream;
    // A frame has 15 bytes, except the one with time 56, whose checksum is 0xAA and takes two.
    // With the end marker the stream is 60 * 15 + 1 + 4 = 905 bytes.
    for (int i = 0; i < 60; ++i) stream += Frame(static_cast<uint32_t>(i + 1), 1, 0x0C, Bytes({0x41, 0x0C, 0x1A, 0xF8}));
    stream += kEnd;
    std::vector<std::string> chunks;
    for (size_t p = 0; p < stream.size(); p += 64) chunks.push_back(stream.substr(p, 64));
    ScriptDownload(chunks);
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", static_cast<uint32_t>(stream.size()));
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values));
    EXPECT_EQ(60, count);
    Obd2LibFreeValues(count, values);
    const size_t acks = std::count(adapter.writes.begin(), adapter.writes.end(), std::string("OK"));
    // 905 / 256 = 3, and one acknowledgement more or less is accepted, so 2 to 4 pass.
    EXPECT_GE(acks, stream.size() / 256 - 1);
    EXPECT_LE(acks, stream.size() / 256 + 1);
}

TEST_F(MakerCommands, StreamCutAtRandomPointsNeverYieldsAPartialTour)
{
    std::string stream;
    for (int i = 0; i < 30; ++i) {
        // Time, data and some checksums hold escaped bytes, so many cuts fall between 0xAA and its
        // second byte.
        stream += Frame(static_cast<uint32_t>(0xBB00 + i), 1, static_cast<uint8_t>(0x04 + i % 10),
                        Bytes({0x41, 0x04 + i % 10, 0xAA, 0xEE}));
    }
    stream += Frame(99, 7, 0, Bytes({0x47, 0x01, 0xBB, 0x00, 0x00, 0x00, 0x00}));
    const std::string full = stream + kEnd;
    // The fixed seed repeats the same cuts on each run with the same library, so a failing round
    // can be reproduced.
    std::mt19937 rng(20261213);
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", static_cast<uint32_t>(full.size()));
    for (int round = 0; round < 150; ++round) {
        // Cut anywhere before the end marker is complete, in random chunks.
        const size_t cut = std::uniform_int_distribution<size_t>(0, full.size() - 1)(rng);
        std::vector<std::string> chunks;
        for (size_t p = 0; p < cut;) {
            const size_t n = std::uniform_int_distribution<size_t>(1, 90)(rng);
            // The last chunk is shortened to end exactly at the cut; p then passes the cut and
            // ends the loop.
            chunks.push_back(full.substr(p, std::min(n, cut - p)));
            p += n;
        }
        ScriptDownload(chunks);
        int32_t count = 0;
        tagObd2DeviceValue_t* values = nullptr;
        const int result = ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values);
        // A cut that happens to end in a complete end marker is a whole file.
        if (result == 0) {
            ASSERT_GE(cut, 4u);
            ASSERT_EQ(kEnd, full.substr(cut - 4, 4));
        } else {
            EXPECT_EQ(-1, result) << "cut at " << cut;
            EXPECT_EQ(0, count);
            EXPECT_EQ(nullptr, values);
        }
        // Also runs after a failure, with count 0 and a null array.
        Obd2LibFreeValues(count, values);
    }
    // The whole stream in random chunks, and with random damage, still
    // decodes without harm.
    for (int round = 0; round < 50; ++round) {
        std::string damaged = full;
        // Even rounds send the stream intact, odd rounds with up to five changed bytes.
        if (round % 2 == 1) {
            for (int k = 0; k < 5; ++k) {
                // The largest index is size() - 5, just before the four bytes of the end marker,
                // so the damage stays out of it and the stream can still end.
                const size_t at = std::uniform_int_distribution<size_t>(0, damaged.size() - 5)(rng);
                damaged[at] = static_cast<char>(rng());
            }
        }
        std::vector<std::string> chunks;
        for (size_t p = 0; p < damaged.size();) {
            const size_t n = std::uniform_int_distribution<size_t>(1, 200)(rng);
            chunks.push_back(damaged.substr(p, n));
            p += n;
        }
        ScriptDownload(chunks);
        int32_t count = 0;
        tagObd2DeviceValue_t* values = nullptr;
        const int result = ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values);
        // With damage the result is not predictable, so only the upper limit on the count is
        // checked for those rounds.
        if (round % 2 == 0) {
            ASSERT_EQ(0, result);
            // Thirty value frames and the one with trouble codes.
            EXPECT_EQ(31, count);
        }
        EXPECT_LE(count, 31);
        Obd2LibFreeValues(count, values);
    }
}

TEST_F(MakerCommands, StreamFarPastItsListedSizeIsGivenUp)
{
    // An adapter that streams frames without end: the chunks are made on
    // demand, so the test holds little memory itself.
    struct EndlessAdapter : MakerScriptedAdapter {
        std::string chunk;
        bool streaming = false;
        // Counts only the endless data, not the echo or command answers, so it can be compared
        // with the limit.
        int64_t served = 0;
        int32_t Read(char* buffer, int32_t n, int32_t dropNul) override
        {
            // The scripted chunks go first: answers before the download and the echo of the
            // command must be read before the endless data starts.
            if (!streaming || !chunks.empty()) return MakerScriptedAdapter::Read(buffer, n, dropNul);
            // Each read starts again at the front of the chunk. If n is smaller than the chunk,
            // the rest is not sent, which does not matter here because only the amount is checked.
            const int32_t take = std::min<int32_t>(n, static_cast<int32_t>(chunk.size()));
            std::memcpy(buffer, chunk.data(), static_cast<size_t>(take));
            served += take;
            return take;
        }
    } endless;
    // This is a separate adapter, so it needs the fixture's answers for the transfer switch and
    // the echo.
    endless.answers = adapter.answers;
    std::string frames;
    while (frames.size() < 500) frames += Frame(7, 1, 0x0C, Bytes({0x41, 0x0C, 0x1A, 0xF8}));
    endless.chunk = frames;
    endless.onCommand = [&endless](const std::string& cmd) {
        if (cmd.rfind("ATX26 ", 0) != 0) return false;
        endless.Queue(cmd + "\r");
        endless.streaming = true;
        return true;
    };
    ctrl->SetChunnel(&endless);
    // Size 0 shows that the fixed part of the limit applies alone, and 300000 that the limit grows
    // with the listed size.
    for (uint32_t listed : {0u, 1000u, 300000u}) {
        endless.served = 0;
        // The previous round left this on; it must be off so that the commands before the next
        // download are answered from the script.
        endless.streaming = false;
        const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", listed);
        ProgressLog progress;
        int32_t count = 0;
        tagObd2DeviceValue_t* values = nullptr;
        EXPECT_EQ(-1, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, &progress, &count, &values)) << listed;
        EXPECT_EQ(0, count);
        EXPECT_EQ(nullptr, values);
        // Twice the listed size plus 65536 bytes: 65536 for 0, 67536 for 1000 and 665536 for
        // 300000. The transfer must neither stop before this nor run more than 1024 bytes past it.
        const int64_t limit = 2 * static_cast<int64_t>(listed) + 65536;
        EXPECT_GT(endless.served, limit) << listed;
        EXPECT_LE(endless.served, limit + 2 * 512) << listed;
        EXPECT_EQ(0, std::count(progress.calls.begin(), progress.calls.end(), 100));
        EXPECT_EQ("AT E1", endless.Commands().back());
    }
    // The endless adapter is destroyed when this test's body ends, before TearDown releases the
    // driver, so the driver must not keep its pointer. The rest of the test also uses the
    // fixture's adapter.
    ctrl->SetChunnel(&adapter);

    // A file just below the bound still arrives whole.
    std::string stream;
    while (stream.size() < 65536 - 64) stream += Frame(9, 1, 0x0C, Bytes({0x41, 0x0C, 0x1A, 0xF8}));
    // The loop stops after 4365 frames of 15 bytes, 65475 in all. The end marker makes it 65479,
    // still below 65536.
    stream += kEnd;
    std::vector<std::string> chunks;
    for (size_t p = 0; p < stream.size(); p += 500) chunks.push_back(stream.substr(p, 500));
    ScriptDownload(chunks);
    // Size 0 leaves only the fixed 65536 bytes of the limit, the tightest case.
    const tagOBD2DeviceTourRecordIdx_t rec = Record("00000001.txt", 0);
    int32_t count = 0;
    tagObd2DeviceValue_t* values = nullptr;
    ASSERT_EQ(0, ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, nullptr, &count, &values));
    EXPECT_GT(count, 3000);
    Obd2LibFreeValues(count, values);
}

TEST_F(MakerCommands, DecoderRefusesTooShortFiles)
{
    // A record without data already takes 11 bytes: two delimiters, eight header bytes and the
    // checksum.
    for (int len : {0, 4, 8}) {
        // The extra byte gives the vector storage even for length 0, so the refusal comes from the
        // length and not from a null pointer.
        std::vector<uint8_t> raw(static_cast<size_t>(len) + 1, 0xBB);
        int32_t count = 5;
        // Both outputs start with wrong contents, so the checks prove that the decoder resets them
        // when it refuses. The pointer is only a non-null value and is not followed.
        tagObd2DeviceValue_t* values = reinterpret_cast<tagObd2DeviceValue_t*>(this);
        EXPECT_EQ(-17, ctrl->DecodeDeviceTourFile(raw.data(), len, &count, &values));
        EXPECT_EQ(0, count);
        EXPECT_EQ(nullptr, values);
    }
}

}  // namespace
