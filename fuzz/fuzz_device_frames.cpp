// A downloaded tour file as the driver decodes it: frames, byte stuffing,
// checksums and the service decoders behind them.
#include <vector>

#include "FuzzKit.h"
#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/Obd2Lib.h"

// Raw bytes go straight into the tour-file decoder, with no transport set up and no form byte in
// front. One controller serves all inputs of the process, so a result must not depend on what was
// decoded before. The count is checked against the input length before the values are freed. The
// seed writer joins frames of several kinds and closes each stream with the unstuffed end marker.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    static obd2lib_qv305::CObd2Ctrl* ctrl = new obd2lib_qv305::CObd2Ctrl();
    // The decoder zeroes the end marker in place: an exact heap copy.
    std::vector<uint8_t> raw(data, data + size);
    int32_t count = -1;
    tagObd2DeviceValue_t* values = nullptr;
    const int result = ctrl->DecodeDeviceTourFile(raw.empty() ? nullptr : raw.data(),
                                                  static_cast<int32_t>(raw.size()), &count, &values);
    KV_FUZZ_CHECK(result == 0 || result == -17);
    // Every record needs a frame of at least 11 bytes.
    KV_FUZZ_CHECK(count >= 0 && static_cast<size_t>(count) <= size / 11);
    Obd2LibFreeValues(count, values);
    return 0;
}

namespace {

// The kind is a parameter here, and the seeds pair it with a first data byte of kind + 0x40, as
// OBD replies do: 1 with 41, 3 with 43, 7 with 47.
std::vector<uint8_t> Frame(uint32_t time, uint8_t kind, uint8_t pid, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> content = {0x02, static_cast<uint8_t>(time >> 24), static_cast<uint8_t>(time >> 16),
                                    static_cast<uint8_t>(time >> 8), static_cast<uint8_t>(time), kind, pid,
                                    static_cast<uint8_t>(bytes.size())};
    content.insert(content.end(), bytes.begin(), bytes.end());
    uint8_t sum = 0;
    for (uint8_t b : content) {
        sum = static_cast<uint8_t>(sum + b);
    }
    content.push_back(sum);
    std::vector<uint8_t> out = {0xBB};
    for (uint8_t b : content) {
        // Only bytes between the marks are stuffed, checksum included; a BB inside becomes AA 0B.
        if (b == 0xAA || b == 0xBB || b == 0xEE) {
            out.push_back(0xAA);
            out.push_back(b == 0xAA ? 0x0A : b == 0xBB ? 0x0B : 0x0E);
        } else {
            out.push_back(b);
        }
    }
    out.push_back(0xEE);
    return out;
}

} // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    const std::vector<uint8_t> end = {0xBB, 0x03, 0x03, 0xEE};
    // The value is (0x1A x 256 + 0xF8) / 4 = 1726 rpm. The frame takes 15 bytes and the marker 4,
    // so 19 / 11 allows exactly one record.
    std::vector<uint8_t> rpm = Frame(0x12C1D, 1, 0x0C, {0x41, 0x0C, 0x1A, 0xF8});
    std::vector<uint8_t> mixed;
    for (int pid : {0x04, 0x05, 0x0C, 0x0D, 0x10, 0x11, 0x14, 0x1F, 0x2F, 0x42, 0x46, 0x4E}) {
        // The data holds all three reserved bytes, so each of these frames needs stuffing.
        std::vector<uint8_t> d = {0x41, static_cast<uint8_t>(pid), 0xAA, 0xBB, 0xEE, 0x10};
        if (pid == 0x42) {
            d = {0x41, 0x42, 0x30, 0x39};
        }
        // The time brings one more BB into the header: for pid 0x04 the frame grows from 17 to 21
        // bytes.
        const auto f = Frame(static_cast<uint32_t>(0xBB00 + pid), 1, static_cast<uint8_t>(pid), d);
        mixed.insert(mixed.end(), f.begin(), f.end());
    }
    const auto dtc = Frame(99, 3, 0, {0x43, 0x01, 0x33, 0x00, 0x00, 0x00, 0x00});
    // The BB within a trouble code takes stuffing through this kind as well.
    const auto pending = Frame(100, 7, 0, {0x47, 0x01, 0xBB, 0x02, 0x00, 0x00, 0x00});
    mixed.insert(mixed.end(), dtc.begin(), dtc.end());
    mixed.insert(mixed.end(), pending.begin(), pending.end());
    kvfuzz::WriteSeed(folder, "one_rpm", kvfuzz::Concat(rpm, end));
    kvfuzz::WriteSeed(folder, "mixed", kvfuzz::Concat(mixed, end));
    // Four bytes allow 4 / 11 = 0 records, so the count must be zero.
    kvfuzz::WriteSeed(folder, "end_only", end);
    return 0;
}
