#include "online/core/device/OLPackEntryPath.h"

#include <cstring>

#include "core/foundation/CDefUserInfoBDBaseInfo.h"

int OLPackEntryPath(const char* base, const char name[OL_PACK_ENTRY_NAME_SIZE], char* out)
{
    if (out == nullptr) {
        return -1;
    }
    std::memset(out, 0, 512);
    if (base == nullptr || base[0] == 0 || name == nullptr) {
        return -1;
    }
    // The default-user pack's rule refuses absolute names and ".." parts; a
    // name holding ".." anywhere is refused as well, whatever separates it.
    if (Obd2Core::CDefUserInfoBDBaseInfo::MakeEntryPath(base, name, out) != 0 ||
        std::strstr(name, "..") != nullptr) {
        std::memset(out, 0, 512);
        return -1;
    }
    return 0;
}
