#pragma once
// Paths of the dashboard's folders: joining parts, and listing the folders
// named after an object's uuid.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Joins path parts into a 512-byte buffer; a path that would not fit gives
// an empty text, so nothing ever works on a cut path.
inline void VIPathJoin(char* out512, std::initializer_list<const char*> parts)
{
    std::string s;
    for (const char* p : parts) {
        if (p != nullptr) s += p;
    }
    if (s.size() >= static_cast<size_t>(SYS_MAX_PATH)) {
        out512[0] = 0;
        return;
    }
    s.copy(out512, s.size());
    out512[s.size()] = 0;
}

// The uuids of the sub-folders of dir whose names are uuids; other entries
// are not the dashboard's and are left out.
inline std::vector<_taguuid_t> VIUuidSubFolders(const char* dir)
{
    std::vector<_taguuid_t> ids;
    _tagSysFindData_t fd;
    std::memset(&fd, 0, sizeof(fd));
    sysHandle h = SysFindFirst(dir, &fd);
    if (h != nullptr) {
        do {
            _taguuid_t id{};
            if (fd.dirFlag == 1 && SysIsUuidStr(fd.name) != 0 && SysStrToUuid(fd.name, &id) == 0) {
                ids.push_back(id);
            }
        } while (SysFindNext(h, &fd) == 0);
        SysFindClose(h);
    }
    return ids;
}

} // namespace Obd2Core
