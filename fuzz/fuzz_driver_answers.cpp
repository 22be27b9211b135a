// The adapter driver's answer parsing: one controller operation (initialise,
// detect, a service 01/02 PID, support lists, trouble codes, services 05, 06
// and 09, version texts) over a transport that plays the input as the
// adapter's output, on a CAN or a legacy protocol. Results stay in their
// documented ranges and every list within the room the caller gave.
//   input: protocol, chunk size, operation, argument, then the stream.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/CObd2Mode1Access.h"
#include "core/link/driver/Obd2Lib.h"

using namespace obd2lib_qv305;

namespace {

// Each entry is pasted into both a number and method names, so it must be two hex digits matching
// a method: X(0C) gives 0x0C, ReadMode1Pid0C and ReadMode2Pid0C. 42 is left out because its
// readers are named Voltage; they are added by hand at the end of the table.
#define KV_PIDS(X)                                                                                           \
    X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(0A) X(0B) X(0C) X(0D) X(0E) X(0F) X(10) X(11)    \
    X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(1A) X(1B) X(1C) X(1D) X(1E) X(1F) X(21) X(22) X(23)    \
    X(24) X(25) X(26) X(27) X(28) X(29) X(2A) X(2B) X(2C) X(2D) X(2E) X(2F) X(30) X(31) X(32) X(33) X(34)    \
    X(35) X(36) X(37) X(38) X(39) X(3A) X(3B) X(3C) X(3D) X(3E) X(3F) X(41) X(43) X(44) X(45) X(46) X(47)    \
    X(48) X(49) X(4A) X(4B) X(4C) X(4D) X(4E)

using PidReader = int32_t (IObd2CtrlIF::*)(tagObd2PidResult_t*);
struct Reader {
    int pid;
    PidReader read;
};
// Each PID takes two neighbouring places, service 01 first, so index 22 is service 01 PID 0C (22 /
// 2 = 11, the twelfth PID listed). Adding or moving a PID shifts the meaning of the argument byte
// in existing inputs, including the rpm seeds.
const Reader kReaders[] = {
#define KV_ENTRY(pp) {0x##pp, &IObd2CtrlIF::ReadMode1Pid##pp}, {0x##pp, &IObd2CtrlIF::ReadMode2Pid##pp},
    KV_PIDS(KV_ENTRY)
#undef KV_ENTRY
    {0x42, &IObd2CtrlIF::ReadMode1Voltage},
    {0x42, &IObd2CtrlIF::ReadMode2Voltage},
};
constexpr int kReaderCount = static_cast<int>(sizeof(kReaders) / sizeof(kReaders[0]));

void CheckResult(int32_t r) { KV_FUZZ_CHECK(r == 0 || r == -1); }

// nCount works in both directions: it holds the room on entry and the number of values on return.
// It must stay within the room even when the read fails, as the result code is not looked at.
template <class T>
void CheckList(IObd2CtrlIF* api, int32_t (IObd2CtrlIF::*read)(tagObd2PidResult_t*), int room)
{
    std::vector<T> values(static_cast<size_t>(room));
    tagObd2PidResult_t list = {room, values.data()};
    read == nullptr ? 0 : (api->*read)(&list);
    KV_FUZZ_CHECK(list.nCount >= 0 && list.nCount <= room);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool can = (in.Take() & 1) != 0;
    // Adding one keeps the chunk from being zero; the range is 1 to 256 bytes.
    const size_t chunk = 1 + in.Take();
    const uint8_t op = in.Take();
    const uint8_t arg = in.Take();
    kvfuzz::StreamChunnel chunnel(in.Rest(), chunk);
    // The protocol is found by a scripted exchange; the stream answers the rest.
    chunnel.Script("0100", "41 00 BE 3E B8 11");
    // In the ELM327 answer, A marks an automatically chosen protocol; 6 is a CAN protocol and 3 is
    // ISO 9141-2. The same bit later picks the matching service 06 calls.
    chunnel.Script("ATDPN", can ? "A6" : "A3");
    // The stream is held until EndScript, so the detection below uses only the scripted answers
    // and must succeed. Without this order the fuzzed bytes could be spent on detection and the
    // chosen operation would rarely be reached.
    chunnel.HoldStream();
    CObd2Ctrl* ctrl = new CObd2Ctrl();
    // Stays 0, so no operation is aborted. The controller gets its address, so it has to live
    // until Release, as does chunnel.
    int32_t abortFlag = 0;
    ctrl->SetChunnel(&chunnel);
    ctrl->SetAbortFlag(&abortFlag);
    KV_FUZZ_CHECK(ctrl->DetectProtocol() == 0);
    chunnel.EndScript();
    IObd2CtrlIF* api = ctrl;

    switch (op % 12) {
    case 0:
        CheckResult(api->InitAdapter());
        api->ResetAdapter();
        break;
    case 1:
        CheckResult(api->DetectProtocol());
        break;
    case 2: {
        const Reader& r = kReaders[arg % kReaderCount];
        // Division runs before the remainder. With 152 readers, an argument of 200 picks reader 48
        // and room 1 + 1 % 3 = 2; arguments below 152 give room 1.
        const int room = 1 + arg / kReaderCount % 3;
        const int32_t elementSize = CObd2Mode1Access::PidElementSize(r.pid);
        // The buffer is exactly as long as the room times the element size, so a write past it
        // leaves the allocation. A size of zero or less is replaced by 1 to keep the buffer
        // non-empty.
        std::vector<uint8_t> elements(static_cast<size_t>(elementSize > 0 ? elementSize : 1) * room);
        tagObd2PidResult_t list = {room, elements.data()};
        CheckResult((api->*r.read)(&list));
        KV_FUZZ_CHECK(list.nCount >= 0 && list.nCount <= room);
        break;
    }
    case 3: {
        // The reader allocates this list, so it starts empty and goes back through
        // Obd2FreeSupportList before it is used for the next read. The counting calls run whether
        // or not the read worked, so they must cope with an empty list.
        tagObd2PidResult_t support = {0, nullptr};
        api->ReadMode1SupportedPids(&support);
        api->CountMode1SupportedPids(&support);
        api->CountMode1PidEcus(&support, arg);
        Obd2FreeSupportList(&support);
        api->ReadMode2SupportedPids(&support);
        Obd2FreeSupportList(&support);
        break;
    }
    case 4:
    case 5: {
        // Starting at -1 makes the check below demand that the driver sets the count even when it
        // fails. The code array belongs to the caller.
        int32_t count = -1;
        uint16_t* codes = nullptr;
        CheckResult(op % 12 == 4 ? api->ReadTroubleCodes(&count, &codes) : api->ReadPendingTroubleCodes(&count, &codes));
        KV_FUZZ_CHECK(count >= 0 && (count == 0 || codes != nullptr));
        delete[] codes;
        break;
    }
    case 6: {
        // The eight extra bytes are a guard filled with 0x55; a changed first guard byte means the
        // VIN or its terminator ran past OBD2_VIN_BUFFER.
        char vin[OBD2_VIN_BUFFER + 8];
        std::memset(vin, 0x55, sizeof(vin));
        api->ReadVin(vin);
        KV_FUZZ_CHECK(vin[OBD2_VIN_BUFFER] == 0x55);
        break;
    }
    case 7: {
        const int room = 1 + arg % 3;
        CheckList<tagObd2CalIdValue_t>(api, &IObd2CtrlIF::ReadCalId, room);
        break;
    }
    case 8: {
        const int room = 1 + arg % 3;
        // The top bit picks the list and the whole byte gives the room: 0x81 (129) reads CVNs with
        // room 1, while 1 reads IPT values with room 2.
        if (arg & 0x80) {
            CheckList<tagObd2CvnValue_t>(api, &IObd2CtrlIF::ReadCvn, room);
        } else {
            CheckList<tagObd2IptValue_t>(api, &IObd2CtrlIF::ReadIpt, room);
        }
        break;
    }
    case 9: {
        tagObd2PidResult_t support = {0, nullptr};
        // The first number is kept to 1 to 8, while the raw argument serves as the test id, so ids
        // absent from the support list are tried too.
        api->ReadMode5Tests(1 + arg % 8, &support);
        api->GetMode5Supported(&support, arg);
        Obd2FreeSupportList(&support);
        std::vector<tagObd2O2TestValue_t> o2(2);
        tagObd2PidResult_t list = {2, o2.data()};
        api->ReadMode5Test(1 + arg % 8, arg, &list);
        KV_FUZZ_CHECK(list.nCount >= 0 && list.nCount <= 2);
        break;
    }
    case 10: {
        tagObd2PidResult_t support = {0, nullptr};
        if (can) {
            api->ReadCanMode6Supported(&support);
            Obd2FreeSupportList(&support);
            // Zeroed so that pTests is null if the read fails, which delete[] accepts. On success
            // the array inside the result is the caller's to free.
            tagObd2CanMode6TestList_t tests = {};
            tagObd2PidResult_t list = {1, &tests};
            api->ReadCanMode6Test(arg, &list);
            delete[] tests.pTests;
        } else {
            api->ReadMode6Supported(&support);
            Obd2FreeSupportList(&support);
            tagObd2Mode6TestList_t tests = {};
            tagObd2PidResult_t list = {1, &tests};
            api->ReadMode6Test(arg, &list);
            delete[] tests.pTests;
        }
        break;
    }
    default: {
        tagObd2PidResult_t support = {0, nullptr};
        api->ReadMode9Supported(&support);
        Obd2FreeSupportList(&support);
        char text[32 + 8];
        std::memset(text, 0x55, sizeof(text));
        api->GetAdapterVersion(text);
        // The guard starts at byte 32. It is filled once for both texts, since passing this check
        // means its first byte is still 0x55.
        KV_FUZZ_CHECK(text[32] == 0x55);
        api->DeviceGetID(text);
        KV_FUZZ_CHECK(text[32] == 0x55);
        api->ClearTroubleCodes();
        api->CountO2Sensors();
        break;
    }
    }
    // The controller is given up through Release, not delete, while the transport and abort flag
    // on this stack still exist.
    api->Release();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    // Answers as the simulated adapter gives them: echo, body, prompt.
    auto answer = [](const std::string& cmd, const std::string& body) { return cmd + "\r" + body + "\r\r>"; };
    // The four numbers are the header bytes in the order the target takes them, and a chunk of 255
    // means 256 bytes at a time. The stream must hold the answers the chosen operation asks for.
    // In the VIN seed, 014 is hex for 20 bytes: 49 02 01 and then 17 characters.
    struct Seed {
        const char* name;
        uint8_t can, chunk, op, arg;
        std::string stream;
    } seeds[] = {
        {"init", 1, 64, 0, 0,
         answer("AT Z", "ELM327 v1.5") + answer("AT L0", "OK") + answer("AT E1", "OK") + answer("AT H0", "OK") +
             answer("ATSP 0", "OK")},
        {"detect", 0, 7, 1, 0, answer("0100", "SEARCHING...\r41 00 BE 3E B8 11") + answer("ATDPN", "A3")},
        {"rpm_can", 1, 255, 2, 22, answer("010C", "7E8 04 41 0C 1A F8")},
        {"rpm_legacy", 0, 3, 2, 22, answer("010C", "41 0C 1A F8")},
        {"support", 1, 32, 3, 12, answer("0100", "7E8 06 41 00 BE 3E B8 11\r7E9 06 41 00 98 18 80 11")},
        {"codes_can", 1, 16, 4, 0, answer("03", "7E8 06 43 02 01 33 03 00")},
        {"codes_legacy", 0, 16, 5, 0, answer("07", "47 01 33 00 00 00 00")},
        {"vin", 1, 40, 6, 0,
         answer("0902", "014\r0: 49 02 01 31 47 31\r1: 4A 43 35 34 34 34 52\r2: 37 32 35 32 33 36 37")},
        {"calid", 1, 40, 7, 1, answer("0904", "013\r0: 49 04 01 41 42 43\r1: 44 45 46 47 48 49 4A\r2: 4B 4C 4D 4E 4F 50 00")},
        {"mode6_can", 1, 40, 10, 1, answer("0600", "7E8 06 46 00 C0 00 00 01")},
        {"mode9", 1, 40, 11, 0, answer("0900", "7E8 06 49 00 55 40 00 00") + answer("ATI", "ELM327 v1.5")},
    };
    for (const Seed& s : seeds) {
        kvfuzz::WriteSeed(folder, s.name, kvfuzz::Concat({s.can, s.chunk, s.op, s.arg}, kvfuzz::FromText(s.stream)));
    }
    return 0;
}
