// BLEConsoleLog.h - the Bluetooth link's diagnostics go to the platform
// console (standard error, or the console file a run chose), not to the
// application's log file.
#pragma once

#include <cstdarg>

#include "systemlib/system/sys_console.h"

inline void BLEConsoleLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline void BLEConsoleLog(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  SysConsoleV(1, fmt, ap);
  va_end(ap);
}
