/*
 * Creates and deletes the heap-allocated core object, which the caller owns in between, and offers
 * two file helpers that work without one.
 */
#include "core/dashboard/Obd2CoreCtrl.h"

#include "core/dashboard/VIPath.h"
#include "core/foundation/CDefUserInfo.h"

namespace Obd2Core {

CControl* CreateObd2CoreCtrl(const char* configPath, int language, const char* dataDir)
{
    return new CControl(configPath, language, dataDir);
}

void ReleaseObd2CoreCtrl(CControl* ctrl)
{
    delete ctrl;
}

int UnpackDefUserInfo(const char* packPath, const char* destFolder)
{
    CDefUserInfo info;
    return info.ReadFile(packPath, destFolder);
}

int IsHasUserSetting(const char* folder)
{
    if (folder == nullptr) return 0;
    char path[SYS_MAX_PATH];
    VIPathJoin(path, {folder, "setting.db"});
    if (path[0] == 0) return 0;
    // Opening is the whole test: the content is never read, so an empty or damaged file still
    // gives 1.
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) return 0;
    SysFClose(f);
    return 1;
}

} // namespace Obd2Core
