// The drive and fuel period statistics the cloud sends (the buffer form read
// by the drive-record and fuel managers). Input: one byte whose lowest bit
// selects the kind (0 drive periods, 1 fuel periods), then the buffer. What
// must hold: the buffer is refused with nothing handed out, or it reads, and
// writing the periods and reading them again gives the same records.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/samples/DriveFuelStat.h"
#include "fuzz/FuzzKit.h"

namespace {

using namespace Obd2Core;

// Works for either record kind: Item and the three functions passed in must belong together. The
// order is read, write into a buffer of exactly bufSize(count) bytes, then read that buffer again.
// Both arrays come from read and belong to this function, which frees them with delete[].
template <class Item>
void Check(const uint8_t* data, size_t size, int (*read)(const uint8_t*, int, int*, Item**),
           int (*write)(const Item*, int, uint8_t*, int), int (*bufSize)(int))
{
    // These start values are marks: after a refusal they must be unchanged, which shows that read
    // sets its outputs only on success.
    int count = -1;
    Item* items = nullptr;
    const int r = read(data, static_cast<int>(size), &count, &items);
    if (r != 0) {
        KV_FUZZ_CHECK(items == nullptr);
        KV_FUZZ_CHECK(count == -1);
        return;
    }
    KV_FUZZ_CHECK(count >= 0);
    // Ties the record memory to the input length, so a large count in a short buffer cannot pass:
    // a 100-byte buffer may yield at most 200 bytes of records.
    KV_FUZZ_CHECK(static_cast<size_t>(count) * sizeof(Item) <= size * 2);
    std::vector<uint8_t> again(static_cast<size_t>(bufSize(count)));
    KV_FUZZ_CHECK(write(items, count, again.data(), static_cast<int>(again.size())) == 0);
    int count2 = -1;
    Item* items2 = nullptr;
    KV_FUZZ_CHECK(read(again.data(), static_cast<int>(again.size()), &count2, &items2) == 0);
    KV_FUZZ_CHECK(count2 == count);
    // Comparing bytes lets a NaN float match itself, which == would not. The count test comes
    // first because an empty list may have no array to compare.
    KV_FUZZ_CHECK(count == 0 || std::memcmp(items, items2, sizeof(Item) * static_cast<size_t>(count)) == 0);
    delete[] items;
    delete[] items2;
}

void WriteSeed(const std::string& folder, const char* name, uint8_t mode, const std::vector<uint8_t>& body)
{
    // The mode byte goes first because LLVMFuzzerTestOneInput takes data[0] as the kind. A file
    // that cannot be opened is skipped silently.
    FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(&mode, 1, 1, f);
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    tagTourSample_t tours[3];
    std::memset(tours, 0, sizeof(tours));
    const int32_t starts[3] = {1700000000, 1700003600, 1710000000};
    // The tours last 1800, 10800 and 19800 seconds. The first ends at 1700001800, before the
    // second starts at 1700003600; the third starts about 115 days later, so the samples cover
    // both close and distant tours.
    for (int i = 0; i < 3; ++i) {
        tours[i].nBeginTime = starts[i];
        tours[i].nEndTime = starts[i] + 1800 + 9000 * i;
        tours[i].nDriveDistance = 12000 + i;
        tours[i].nDriveTime = 1500;
        tours[i].nIdleTime = 140 + 10 * i;
        tours[i].fIdleFuel = 0.2f;
        tours[i].fDriveFuel = 1.5f;
        tours[i].fFuelPrice = 7.5f;
        tours[i].nUrgentAccCount = 2;
        tours[i].stLeftTop = {11600000 + i, 3990000};
        tours[i].stRightBottom = {11610000, 3980000 - i};
    }
    for (int span : {0, 2}) {
        tagVDRSampleItem_t* dr = nullptr;
        tagVFuelSampleItem_t* fu = nullptr;
        int n = 0, m = 0;
        CalcVDRSamples(0, 1, span, tours, 3, &dr, &n);
        CalcVFuelSamples(0, 1, span, tours, 3, &fu, &m);
        std::vector<uint8_t> a(static_cast<size_t>(VDRSamplesBufferSize(n)));
        std::vector<uint8_t> b(static_cast<size_t>(VFuelSamplesBufferSize(m)));
        WriteVDRSamples(dr, n, a.data(), static_cast<int>(a.size()));
        WriteVFuelSamples(fu, m, b.data(), static_cast<int>(b.size()));
        WriteSeed(folder, span == 0 ? "drive_year" : "drive_day", 0, a);
        WriteSeed(folder, span == 0 ? "fuel_year" : "fuel_day", 1, b);
        delete[] dr;
        delete[] fu;
    }
    // An empty list still has a buffer of its own size, written here from a null array.
    std::vector<uint8_t> empty(static_cast<size_t>(VDRSamplesBufferSize(0)));
    WriteVDRSamples(nullptr, 0, empty.data(), static_cast<int>(empty.size()));
    WriteSeed(folder, "drive_empty", 0, empty);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    // At least the kind byte is needed. The upper limit of 1048576 bytes also keeps the casts to
    // int in Check in range.
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const uint8_t mode = data[0];
    if ((mode & 1) == 0) {
        Check<tagVDRSampleItem_t>(data + 1, size - 1, ReadVDRSamples, WriteVDRSamples, VDRSamplesBufferSize);
    } else {
        Check<tagVFuelSampleItem_t>(data + 1, size - 1, ReadVFuelSamples, WriteVFuelSamples,
                                    VFuelSamplesBufferSize);
    }
    return 0;
}
