#include "core/foundation/DataPack.h"

#include <cstring>
#include <new>

#include "core/foundation/CDataPackInfo.h"
#include "core/foundation/CDataPackInfoBDBaseInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

constexpr int32_t LE = 0;       // data packs leave the device: little-endian on every host
constexpr int HEAD_SIZE = 16;   // the record store's plain versioned head

// Builds the whole record (head and body) into a new array.
int BuildRecord(const uint8_t* data, int size, uint8_t** record, int* recordSize)
{
    CDataPackInfo item(data, size);
    CDataPackInfoBDBaseInfo body;
    if (body.FromItem("", item) != 0) {
        return -1;
    }
    const int bodySize = body.Size();
    const int total = HEAD_SIZE + bodySize;
    uint8_t* buf = new (std::nothrow) uint8_t[total];
    if (buf == nullptr) {
        return -1;
    }
    std::memset(buf, 0, total);
    SysBufWriteU32(LE, 1, buf);
    SysBufWriteU32(LE, 1, buf + 4);
    SysBufWriteU32(LE, HEAD_SIZE, buf + 8);
    SysBufWriteU32(LE, static_cast<uint32_t>(bodySize), buf + 12);
    body.Write("", buf + HEAD_SIZE);
    *record = buf;
    *recordSize = total;
    return 0;
}

// Reads a whole record of len bytes; every size and offset is checked against len.
int ParseRecord(const uint8_t* record, int len, uint8_t** data, int* size)
{
    if (record == nullptr || len < 4) {
        return -1;
    }
    if (SysBufReadU32(record, LE) >= 2) {
        return -20;
    }
    if (len < HEAD_SIZE) {
        return -1;
    }
    const uint64_t offset = SysBufReadU32(record + 8, LE);
    const uint64_t bodySize = SysBufReadU32(record + 12, LE);
    if (offset < HEAD_SIZE || offset + bodySize > static_cast<uint64_t>(len)) {
        return -1;
    }
    CDataPackInfoBDBaseInfo body;
    if (body.Read("", record + offset, static_cast<int>(bodySize)) < 0) {
        return -1;
    }
    CDataPackInfo item;
    if (body.ToItem("", item) != 0) {
        return -1;
    }
    *size = item.GetSize();
    *data = item.Detach();
    return 0;
}

} // namespace

int PackDataPack(const uint8_t* data, int size, tagDataPack_t* pack)
{
    if (pack == nullptr || size < 0 || (size > 0 && data == nullptr)) {
        return -4;
    }
    uint8_t* record = nullptr;
    int recordSize = 0;
    if (BuildRecord(data, size, &record, &recordSize) != 0) {
        return -1;
    }
    if (pack->isFile == 0) {
        pack->mem.size = recordSize;
        pack->mem.data = record;
        return 0;
    }
    FILE* f = SysFOpen(pack->path, "w+b");
    if (f == nullptr) {
        delete[] record;
        return -1;
    }
    const int written = SysFWrite(record, recordSize, f);
    const int closed = SysFClose(f);
    delete[] record;
    return (written == recordSize && closed == 0) ? 0 : -1;
}

int UnpackDataPack(const tagDataPack_t* pack, uint8_t** data, int* size)
{
    if (pack == nullptr || data == nullptr || size == nullptr) {
        return -4;
    }
    if (pack->isFile == 0) {
        if (pack->mem.size < 0) {
            return -1;
        }
        return ParseRecord(pack->mem.data, pack->mem.size, data, size);
    }

    FILE* f = SysFOpen(pack->path, "rb");
    if (f == nullptr) {
        return -9;
    }
    int result = -1;
    uint8_t* record = nullptr;
    if (SysFSeek(f, 0, 2) == 0) {
        const int len = SysFTell(f);
        if (len > 0 && SysFSeek(f, 0, 0) == 0) {
            record = new (std::nothrow) uint8_t[len];
            if (record != nullptr && SysFRead(record, len, f) == len) {
                result = ParseRecord(record, len, data, size);
            }
        }
    }
    SysFClose(f);
    delete[] record;
    return result;
}

void FreeDataPack(tagDataPack_t* pack)
{
    if (pack == nullptr) {
        return;
    }
    if (pack->isFile == 0) {
        delete[] pack->mem.data;
    }
    std::memset(pack, 0, sizeof(*pack));
}

} // namespace Obd2Core
