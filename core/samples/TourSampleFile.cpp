/*
 * Turns a whole tour into one block of bytes and back: a small head, the tour record, a table of
 * sizes and offsets, then the four containers. Writing asks each container for its size first, so
 * the full length is known before a byte is stored. Reading checks the head and the whole table
 * before a container is built, and takes over the record last. Both directions go through Part,
 * which fixes the container order, and Flag, which fixes the byte order.
 */
#include "core/samples/TourSampleFile.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/samples/CTourSampleInfo.h"

namespace Obd2Core {

namespace {

constexpr int kRecordFields = 22; // four-byte fields after the uuid

IPackProtocol* Part(CTourSampleInfo& info, int k)
{
    switch (k) {
    case 0:
        return &info.m_es;
    case 1:
        return &info.m_ps;
    case 2:
        return &info.m_vs;
    default:
        return &info.m_apply;
    }
}

// A nonzero fileForm selects order 0 (host), zero selects order 1 (little-endian). Reader and
// writer must pass the same fileForm, or the numbers come back swapped on a big-endian host.
int32_t Flag(int fileForm)
{
    return GetByteOrderFlag(fileForm != 0 ? 0 : 1);
}

void WriteRecord(int32_t flag, const tagTourSample_t& rec, uint8_t* p)
{
    SysBufWriteUuid(flag, &rec.uuid, p);
    // The uuid takes 16 bytes and 22 fields of 4 bytes follow, 104 in all. Moving each field as
    // raw 32 bits keeps floats exact; a field of another width in tagTourSample_t would break this
    // loop and ReadRecord's.
    const uint8_t* src = reinterpret_cast<const uint8_t*>(&rec) + 16;
    for (int i = 0; i < kRecordFields; ++i) {
        uint32_t v;
        std::memcpy(&v, src + 4 * i, 4);
        SysBufWriteU32(flag, v, p + 16 + 4 * i);
    }
}

void ReadRecord(int32_t flag, const uint8_t* p, tagTourSample_t* rec)
{
    rec->uuid = SysBufReadUuid(p, flag);
    uint8_t* dst = reinterpret_cast<uint8_t*>(rec) + 16;
    for (int i = 0; i < kRecordFields; ++i) {
        const uint32_t v = SysBufReadU32(p + 16 + 4 * i, flag);
        std::memcpy(dst + 4 * i, &v, 4);
    }
}

} // namespace

int TourFormSize(CTourSampleInfo& info, int fileForm)
{
    // Starts at 16 + 136 = 152 and sums in 64 bits, so four large containers cannot wrap the total
    // before the INT32_MAX test.
    int64_t total = kTourFileHeadSize + kTourBaseFixedSize;
    for (int k = 0; k < 4; ++k) {
        const int n = Part(info, k)->CalcPackDataSize(fileForm);
        if (n < 0) {
            return -1;
        }
        total += n;
    }
    return total > INT32_MAX ? -1 : static_cast<int>(total);
}

int TourFormWrite(CTourSampleInfo& info, int fileForm, uint8_t* buffer, int room)
{
    int sizes[4];
    int64_t total = kTourFileHeadSize + kTourBaseFixedSize;
    for (int k = 0; k < 4; ++k) {
        sizes[k] = Part(info, k)->CalcPackDataSize(fileForm);
        if (sizes[k] < 0) {
            return -1;
        }
        total += sizes[k];
    }
    if (total > INT32_MAX) {
        return -1;
    }
    if (buffer == nullptr || room < total) {
        return -19;
    }
    const int32_t flag = Flag(fileForm);
    std::memset(buffer, 0, static_cast<size_t>(total));
    SysBufWriteU32(flag, 1, buffer);
    SysBufWriteU32(flag, 1, buffer + 4);
    SysBufWriteU32(flag, kTourFileHeadSize, buffer + 8);
    SysBufWriteU32(flag, static_cast<uint32_t>(total - kTourFileHeadSize), buffer + 12);
    uint8_t* base = buffer + kTourFileHeadSize;
    WriteRecord(flag, info.m_rec, base);
    int offset = kTourBaseFixedSize;
    // Containers lie back to back, with offsets counted from the base info: sizes 100 and 50 give
    // offsets 136, 236 and 286 for the first three. Pack must report exactly the size announced
    // before, else the table would not match the bytes.
    for (int k = 0; k < 4; ++k) {
        SysBufWriteU32(flag, static_cast<uint32_t>(sizes[k]), base + 104 + 4 * k);
        SysBufWriteU32(flag, static_cast<uint32_t>(offset), base + 120 + 4 * k);
        int n = sizes[k];
        if (Part(info, k)->Pack(base + offset, n, fileForm) != 0 || n != sizes[k]) {
            return -1;
        }
        offset += sizes[k];
    }
    return 0;
}

int TourFormRead(const uint8_t* data, int size, int fileForm, CTourSampleInfo& info)
{
    if (data == nullptr || size < kTourFileHeadSize) {
        return -20;
    }
    const int32_t flag = Flag(fileForm);
    if (SysBufReadU32(data, flag) >= 2) {
        return -20;
    }
    const uint32_t baseAt = SysBufReadU32(data + 8, flag);
    const uint32_t baseSize = SysBufReadU32(data + 12, flag);
    // baseAt is tested against size before the subtraction, which therefore cannot wrap. The
    // minimum of 136 bytes covers the record and the table read below. The offset and size tests
    // in the loop work the same way.
    if (baseAt < kTourFileHeadSize || baseAt > static_cast<uint32_t>(size) ||
        baseSize > static_cast<uint32_t>(size) - baseAt || baseSize < kTourBaseFixedSize) {
        return -20;
    }
    const uint8_t* base = data + baseAt;
    uint32_t sizes[4], offsets[4];
    for (int k = 0; k < 4; ++k) {
        sizes[k] = SysBufReadU32(base + 104 + 4 * k, flag);
        offsets[k] = SysBufReadU32(base + 120 + 4 * k, flag);
        if (offsets[k] < kTourBaseFixedSize || offsets[k] > baseSize || sizes[k] > baseSize - offsets[k] ||
            sizes[k] == 0) {
            return -20;
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (Part(info, k)->Build(base, static_cast<int>(offsets[k]), static_cast<int>(sizes[k]), fileForm) != 0) {
            // A damaged container makes the tour damaged: nothing stays loaded.
            info.m_es.GetSampleInfo().Clear();
            info.m_ps.GetSampleInfo().Clear();
            info.m_vs.GetSampleInfo().Clear();
            info.m_apply.GetSampleInfo().Clear();
            return -20;
        }
    }
    // Reached when all four containers are built, so a refused form leaves the record as it was.
    ReadRecord(flag, base, &info.m_rec);
    info.m_nRecording = 0;
    return 0;
}

} // namespace Obd2Core
