#include "online/core/device/COLPackDataVerInfo.h"

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/core/device/COLPackDataVerInfoBDBaseInfo.h"

namespace {
// The pack is little-endian on every host.
using CVerHead = Obd2Core::TBDSComHead<COLPackDataVerInfo, 1, 1, 1>;
using CVerTool = Obd2Core::TBDSComDataTool<CVerHead, COLPackDataVerInfoBDBaseInfo, COLPackDataVerInfo, 0>;
}

int COLPackDataVerInfo::ReadFile(const char* path, int safe)
{
    if (path == nullptr || path[0] == 0) {
        return -4;
    }
    // The safe-file check runs first (restoring a damaged copy from its backup
    // when it can), so any -1 of the tool afterwards is a head or base info
    // that does not fit the file.
    if (safe != 0 && SysSafeFileCheck(path, 1) != 1) {
        return -1;
    }
    COLPackDataVerInfo read;
    // Unbuffered: only the head and the version word are read.
    int ret = CVerTool::Read(nullptr, path, read, 0);
    if (ret == -1) {
        return -20;
    }
    if (ret == 0) {
        m_uiVersion = read.m_uiVersion;
    }
    return ret;
}
