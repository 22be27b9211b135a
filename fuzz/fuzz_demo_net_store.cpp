// The demo back end's store files, read at every demo request: the account
// file, the shared unit lists (with and without pictures), an account's
// own-unit list, the tour and report lists, the vehicle list and the shared
// units' download counts. The first
// byte picks the reader, the rest is the file. Whatever the bytes: a refused
// file leaves an empty store; an accepted one never holds more than the file
// had room for, and what it holds writes back to bytes that read back the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "online/core/demo/CDemoNetDiagReportDataMgr.h"
#include "online/core/demo/CDemoNetMyUnitDataMgr.h"
#include "online/core/demo/CDemoNetUnitDownloads.h"
#include "online/core/demo/CDemoNetUserRecord.h"
#include "online/core/demo/CDemoNetVehicleSampleMgr.h"
#include "online/core/demo/CNetDemoSampleKestrovane.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"

namespace {

template <class TStore>
void Check(const uint8_t* data, size_t size)
{
    TStore store;
    int ok = store.Parse(data, size);
    std::vector<uint8_t> out = store.Serialize();
    if (!ok) {
        // Nothing taken from a refused file.
        TStore empty;
        if (out != empty.Serialize()) {
            std::abort();
        }
        return;
    }
    if (out.size() > size) {
        std::abort();
    }
    TStore again;
    if (!again.Parse(out.data(), out.size()) || again.Serialize() != out) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22)) {
        return 0;
    }
    const uint8_t* file = data + 1;
    size_t fileSize = size - 1;
    switch (data[0] % 8) {
    case 0:
        Check<CDemoNetUserRecord>(file, fileSize);
        break;
    case 1:
        Check<TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t>>(file, fileSize);
        break;
    case 2:
        Check<TDemoNetUnitDataMgr<tagOLCBNUnitIdx_t>>(file, fileSize);
        break;
    case 3:
        Check<CDemoNetMyUnitDataMgr>(file, fileSize);
        break;
    case 4:
        Check<CDemoNetVehicleSampleMgr>(file, fileSize);
        break;
    case 5:
        Check<CDemoNetDiagReportDataMgr>(file, fileSize);
        break;
    case 7:
        Check<CDemoNetUnitDownloads>(file, fileSize);
        break;
    default:
        Check<CNetDemoSampleKestrovane>(file, fileSize);
        break;
    }
    return 0;
}
