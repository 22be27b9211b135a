// The process console: the platform's own diagnostic lines (the folders a
// write creates, the Bluetooth link's events, the echo of log lines) go to
// standard output (toError 0) or standard error, or, once a console file is
// set, are appended to that file instead, its missing folders made. Null or
// an empty path restores the console. A line that cannot be written to the
// file is dropped: a run that chose a file wants a quiet console.
#pragma once

#include <cstdarg>
#include <cstdint>

void SysSetConsoleFile(const char* path);
char* SysGetConsoleFile(char* buf, int32_t size);
int32_t SysConsole(int32_t toError, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The same for a logger's own arguments, the line of any length.
int32_t SysConsoleV(int32_t toError, const char* fmt, va_list ap) __attribute__((format(printf, 2, 0)));
