#pragma once
// The kind word of a unit file or a unit sync buffer, for the kind descriptions of the
// unit controllers (GetUnitKindFromFile, GetUnitKindFromData).

#include <cstdint>
#include <cstring>

#include "core/foundation/TBDSComKindPeekDataTool.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// FileHead: the kind's file head (TBDSComUnitHeadWithPicAttr, byte order 0). The file
// is the controller folder, the local uuid's text, '/', the uuid's text and ".db",
// checked against its checksum first; 0 when it cannot be checked or opened.
template <class FileHead>
int PeekUnitKindFromFile(const char* ctrlFolder, const _taguuid_t& local, const _taguuid_t& uuid)
{
    char path[512];
    std::memset(path, 0, sizeof(path));
    SysMakeUuidPath2(ctrlFolder, "%s/%s.db", &local, &uuid, path);
    if (path[0] == 0) {
        return 0;
    }
    return static_cast<int>(TBDSComKindPeekDataTool<FileHead, 1>::GetKind(path));
}

// The sync form is little-endian; 0 for fewer than 12 bytes.
template <class SyncHead>
int PeekUnitKindFromData(const uint8_t* data, int len)
{
    return static_cast<int>(TBDSComKindPeekDataTool<SyncHead, 0>::GetKind(data, len));
}

} // namespace Obd2Core
