// The process console and the file a run may send it to.
#include "systemlib/system/sys_console.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "systemlib/system/systemapi.h"

namespace {

std::mutex g_consoleLock;
std::string g_consoleFile;

// Makes the folders of a file's path that are missing.
void MakeParentFolders(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) mkdir(folder.c_str(), 0755);
  }
}

int32_t ConsoleWrite(int32_t toError, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_consoleLock);
  if (g_consoleFile.empty()) {
    FILE* out = toError != 0 ? stderr : stdout;
    fputs(text.c_str(), out);
    fflush(out);
    return 0;
  }
  // Opened for each line: the work folder may be removed and made again
  // while the run goes on, and a line must not vanish into a removed file.
  FILE* f = fopen(g_consoleFile.c_str(), "ab");
  if (f == nullptr) {
    MakeParentFolders(g_consoleFile);
    f = fopen(g_consoleFile.c_str(), "ab");
  }
  if (f == nullptr) return -1;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  return 0;
}

}  // namespace

void SysSetConsoleFile(const char* path) {
  std::lock_guard<std::mutex> lock(g_consoleLock);
  g_consoleFile = path != nullptr ? path : "";
}

char* SysGetConsoleFile(char* buf, int32_t size) {
  if (buf == nullptr || size <= 0) return buf;
  memset(buf, 0, static_cast<size_t>(size));
  std::lock_guard<std::mutex> lock(g_consoleLock);
  SysStrCpy(buf, size, g_consoleFile.c_str());
  return buf;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

int32_t SysConsoleV(int32_t toError, const char* fmt, va_list ap) {
  if (fmt == nullptr) return 0;
  va_list again;
  va_copy(again, ap);
  const int n = vsnprintf(nullptr, 0, fmt, ap);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    vsnprintf(text.data(), text.size(), fmt, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return ConsoleWrite(toError, text);
}

int32_t SysConsole(int32_t toError, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int32_t rc = SysConsoleV(toError, fmt, ap);
  va_end(ap);
  return rc;
}

#pragma GCC diagnostic pop
