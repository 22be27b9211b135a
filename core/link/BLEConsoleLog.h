// BLEConsoleLog.h - the Bluetooth link's diagnostics go to the platform
// console (standard error), not to the application's log file.
#pragma once

#include <cstdarg>
#include <cstdio>

inline void BLEConsoleLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline void BLEConsoleLog(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
}
