#pragma once
// The plain entry points around the core's root object.
#include "core/dashboard/CControl.h"

namespace Obd2Core {

// A fully initialised core over the data folder (ending in a separator).
CControl* CreateObd2CoreCtrl(const char* configPath, int language, const char* dataDir);
// Null is ignored; otherwise Uninit (vehicles first) and free.
void ReleaseObd2CoreCtrl(CControl* ctrl);
// Extracts the default-user pack into the folder: 0; -9 the pack cannot be
// opened; -20 unsupported version; -1 a damaged pack (what could be read
// was extracted).
int UnpackDefUserInfo(const char* packPath, const char* destFolder);
// 1 when the folder's "setting.db" can be opened for reading, else 0.
int IsHasUserSetting(const char* folder);

} // namespace Obd2Core
