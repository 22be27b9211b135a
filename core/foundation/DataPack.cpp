/*
 * Packs a blob into a record of head and body and unpacks it again, with isFile choosing between a
 * file and memory. File packs go through the record tool both ways; a memory pack is built by
 * BuildRecord in an array that the descriptor then holds until FreeDataPack.
 */
#include "core/foundation/DataPack.h"

#include <cstring>
#include <new>

#include "core/foundation/CDataPackInfo.h"
#include "core/foundation/CDataPackInfoBDBaseInfo.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// Data packs leave the device: the plain versioned head, little-endian on every host.
using CDataPackHead = TBDSComHead<CDataPackInfo, 1u, 1u, 1u>;
using CDataPackTool = TBDSComDataTool<CDataPackHead, CDataPackInfoBDBaseInfo, CDataPackInfo, 0>;

// Builds the whole record (head and body) into a new array, compressing once.
int BuildRecord(const uint8_t* data, int size, uint8_t** record, int* recordSize)
{
    CDataPackInfo item(data, size);
    CDataPackInfoBDBaseInfo body;
    if (body.FromItem("", item) != 0) {
        return -1;
    }
    CDataPackHead head;
    const int headSize = head.GetHeadSize();
    const int bodySize = body.Size();
    // The head carries the body's size, so this has to come after FromItem and before the head is
    // written.
    head.SetBaseInfo(bodySize);
    const int total = headSize + bodySize;
    uint8_t* buf = new (std::nothrow) uint8_t[total];
    if (buf == nullptr) {
        return -1;
    }
    // The body's Write expects zeroed bytes.
    std::memset(buf, 0, total);
    head.Write("", buf);
    body.Write("", buf + headSize);
    *record = buf;
    *recordSize = total;
    return 0;
}

} // namespace

int PackDataPack(const uint8_t* data, int size, tagDataPack_t* pack)
{
    // An empty blob may come with a null pointer.
    if (pack == nullptr || size < 0 || (size > 0 && data == nullptr)) {
        return -4;
    }
    if (pack->isFile != 0) {
        CDataPackInfo item(data, size);
        return CDataPackTool::Write("", pack->path, item, 1) == 0 ? 0 : -1;
    }
    uint8_t* record = nullptr;
    int recordSize = 0;
    if (BuildRecord(data, size, &record, &recordSize) != 0) {
        return -1;
    }
    // Set only once the record is complete, so a failed build leaves the descriptor unchanged.
    pack->mem.size = recordSize;
    pack->mem.data = record;
    return 0;
}

int UnpackDataPack(const tagDataPack_t* pack, uint8_t** data, int* size)
{
    if (pack == nullptr || data == nullptr || size == nullptr) {
        return -4;
    }
    CDataPackInfo item;
    int result = pack->isFile != 0 ? CDataPackTool::Read("", pack->path, item, 1)
                                   : CDataPackTool::Read("", pack->mem.data, pack->mem.size, item);
    if (result != 0) {
        // The tool's own -4, such as for an empty path, becomes -1; -9 and -20 pass through.
        return result == -4 ? -1 : result;
    }
    *size = item.GetSize();
    *data = item.Detach();
    // A null array counts as a failure even when the read succeeded.
    return *data != nullptr ? 0 : -1;
}

void FreeDataPack(tagDataPack_t* pack)
{
    if (pack == nullptr) {
        return;
    }
    // isFile tells which union member is valid, so it is tested before the pointer is used. For a
    // file pack only the descriptor is cleared; the file stays.
    if (pack->isFile == 0) {
        delete[] pack->mem.data;
    }
    std::memset(pack, 0, sizeof(*pack));
}

} // namespace Obd2Core
