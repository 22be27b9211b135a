// The maker adapter's device-file exchange over a transport that plays the
// input as the adapter's output: the tour-file list ("ATX25") or a tour-file
// download ("ATX26") with its flow control, end marker and size bound.
//   input: operation, chunk size, listed size (2 bytes, x 16), then the stream.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/link/driver/Obd2Lib.h"

using namespace obd2lib_qv305;

namespace {

// A scripted transport feeds the fuzzed stream to a fresh controller, which runs either a download
// or a file listing. Record counts are bounded by the stream length, so a reader cannot report
// more than the bytes could hold. The listener keeps the last percentage, starting at -1, and the
// download branch compares it with 100 after the call. The seed writer builds matching streams: a
// command echo, then stuffed frames with an end marker, or text lines with a prompt.
struct Progress : IObd2DeviceTourFileTransferListener {
    int last = -1;
    void OnProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t*) override
    {
        KV_FUZZ_CHECK(percent >= 0 && percent <= 100);
        last = percent;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool download = (in.Take() & 1) != 0;
    // Adding 1 keeps the chunk size from being zero; a seed byte of 63 means chunks of 64.
    const size_t chunk = 1 + in.Take();
    const uint32_t listed = 16u * (in.Take() | (in.Take() << 8));
    // Taken before the stream is handed over, because the count and consumption bounds below are
    // measured against the full length.
    const size_t streamSize = in.Size();
    kvfuzz::StreamChunnel chunnel(in.Rest(), chunk);
    chunnel.Script("ATX31 256", "OK");
    chunnel.Script("AT E0", "OK");
    chunnel.Script("AT E1", "OK");
    CObd2Ctrl* ctrl = new CObd2Ctrl();
    int32_t abortFlag = 0;
    // The controller is given the addresses of two locals, so both must outlive the Release call
    // at the end.
    ctrl->SetChunnel(&chunnel);
    ctrl->SetAbortFlag(&abortFlag);
    if (download) {
        tagOBD2DeviceTourRecordIdx_t rec;
        std::memset(&rec, 0, sizeof(rec));
        std::strcpy(rec.szName, "00012C1D.txt");
        rec.uiSize = listed;
        Progress progress;
        // Starting at -1 makes the later count >= 0 check prove that the call set the count, even
        // when it fails.
        int32_t count = -1;
        tagObd2DeviceValue_t* values = nullptr;
        const int result = ctrl->DeviceGetFileByVehicleIDAndFileIdx("ID", &rec, &progress, &count, &values);
        KV_FUZZ_CHECK(result == 0 || result == -1 || result == -17);
        // A frame without data bytes takes 11: start, eight header bytes, checksum and end.
        KV_FUZZ_CHECK(count >= 0 && static_cast<size_t>(count) <= streamSize / 11);
        // A success that never reported progress fails here too, as last would still be -1.
        KV_FUZZ_CHECK(result != 0 || progress.last == 100);
        // The stream is given up past twice the listed size plus 64 KB.
        KV_FUZZ_CHECK(streamSize - chunnel.Left() <= 2 * static_cast<size_t>(listed) + 65536 + 2 * 512 + 64);
        Obd2LibFreeValues(count, values);
    } else {
        int32_t count = -1;
        tagOBD2DeviceTourRecordIdx_t* records = nullptr;
        const int result = ctrl->DeviceGetFileStatByVehicleID("ID", &count, &records);
        KV_FUZZ_CHECK(result == 0 || result == -1);
        // Every record needs a line of at least ".txt,\r": a name holding
        // ".txt", a comma, an empty size (read as 0) and the line end.
        KV_FUZZ_CHECK(count >= 0 && static_cast<size_t>(count) <= streamSize / 6 && (count == 0 || records != nullptr));
        for (int i = 0; i < count; ++i) {
            // The name is a fixed array, so a terminator has to lie inside it before it can be
            // read as a C string.
            KV_FUZZ_CHECK(std::memchr(records[i].szName, 0, sizeof(records[i].szName)) != nullptr);
        }
        delete[] records;
    }
    ctrl->Release();
    return 0;
}

namespace {

// Builds one frame: a header with the time's high byte first, the data and a checksum, all stuffed
// between raw BB and EE marks. The length byte counts the data before stuffing.
std::string Frame(uint32_t time, uint8_t pid, const std::string& bytes)
{
    std::string content = {0x02, static_cast<char>(time >> 24), static_cast<char>(time >> 16),
                           static_cast<char>(time >> 8), static_cast<char>(time), 0x01, static_cast<char>(pid),
                           static_cast<char>(bytes.size())};
    content += bytes;
    uint8_t sum = 0;
    for (char c : content) {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    }
    // The sum is added before stuffing, so it covers the plain bytes and may itself need stuffing.
    content.push_back(static_cast<char>(sum));
    std::string out(1, static_cast<char>(0xBB));
    for (char c : content) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == 0xAA || b == 0xBB || b == 0xEE) {
            // A reserved byte becomes AA plus its own low digit, so EE is sent as AA 0E and cannot
            // pass for the end mark.
            out += {static_cast<char>(0xAA), static_cast<char>(b == 0xAA ? 0x0A : b == 0xBB ? 0x0B : 0x0E)};
        } else {
            out.push_back(c);
        }
    }
    out.push_back(static_cast<char>(0xEE));
    return out;
}

} // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    const std::string end = {static_cast<char>(0xBB), 0x03, 0x03, static_cast<char>(0xEE)};
    std::string tour = "ATX26 YARX/ID/00012C1D.txt\r";
    for (uint32_t t = 0; t < 20; ++t) {
        // The time rises as the last byte falls, so the checksum stays BC in all 20 frames. At t =
        // 10 the last byte is EE and gets stuffed.
        tour += Frame(0x12C1D + t, 0x0C, std::string("\x41\x0C\x1A") + static_cast<char>(0xF8 - t));
    }
    tour += Frame(0x12C40, 0x0D, "\x41\x0D\xBB");
    tour += end;
    // The division rounds down: 27 echo bytes, 316 of frames and 4 of end marker make 347, stored
    // as 21, and 21 x 16 = 336.
    const uint32_t listed = static_cast<uint32_t>(tour.size()) / 16;
    kvfuzz::WriteSeed(folder, "download",
                      kvfuzz::Concat({1, 63, static_cast<uint8_t>(listed), static_cast<uint8_t>(listed >> 8)},
                                     kvfuzz::FromText(tour)));
    // With a listed size of zero the consumption bound still allows 65536 + 1024 + 64 = 66624
    // bytes.
    kvfuzz::WriteSeed(folder, "download_end_only",
                      kvfuzz::Concat({1, 255, 0, 0}, kvfuzz::FromText("ATX26 YARX/ID/00012C1D.txt\r" + end)));
    // Of the five lines, two have both ".txt" and a comma; the others each lack one of them.
    const std::string list = "ATX25 ID\r00012C1D.txt,4096\r00012D00.txt,100\rREADME,12\r00012C1D.log,100\rnocomma\r>";
    kvfuzz::WriteSeed(folder, "list", kvfuzz::Concat({0, 20, 0, 0}, kvfuzz::FromText(list)));
    kvfuzz::WriteSeed(folder, "list_error", kvfuzz::Concat({0, 255, 0, 0}, kvfuzz::FromText("ATX25 ID\rERROR\r>")));
    // The shortest records there are, one after another.
    std::string shortest = "ATX25 ID\r";
    // The whole stream is 9 + 40 x 6 + 1 = 250 bytes, so the bound is 41, just above the 40
    // records.
    for (int i = 0; i < 40; ++i) {
        shortest += ".txt,\r";
    }
    kvfuzz::WriteSeed(folder, "list_shortest_records", kvfuzz::Concat({0, 255, 0, 0}, kvfuzz::FromText(shortest + ">")));
    return 0;
}
