// BLEConsoleLog.h - the Bluetooth link's diagnostics go to the platform
// console (standard error, or the console file a run chose), not to the
// application's log file.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "systemlib/system/sys_console.h"

inline void BLEConsoleLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline void BLEConsoleLog(const char* fmt, ...) {
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vsnprintf(text, sizeof(text), fmt, ap);
#pragma GCC diagnostic pop
  va_end(ap);
  SysConsole(1, "%s", text);
}
