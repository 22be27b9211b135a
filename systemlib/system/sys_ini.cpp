// Flat functions over the INI reader.
#include <new>

#include "systemlib/system/CSysIniReader.h"
#include "systemlib/system/systemapi.h"

// Wraps CSysIniReader in plain functions: the caller owns the reader from SysIniCreate until
// SysIniRelease, and the load and get calls in between forward to it, answering 0 for a null
// reader.
int32_t SysIniCreate(CSysIniReader** out) {
  if (out == nullptr) return -4;
  *out = new (std::nothrow) CSysIniReader();
  return *out != nullptr ? 0 : -1;
}

// Deleting null does nothing, so the null pointer left by a failed SysIniCreate may be released
// too.
int32_t SysIniRelease(CSysIniReader* reader) {
  delete reader;
  return 0;
}

int32_t SysIniLoad(CSysIniReader* reader, const char* path) {
  if (reader == nullptr || path == nullptr) return 0;
  return reader->Load(path);
}

int32_t SysIniGetValue(CSysIniReader* reader, const char* section, const char* key, char16_t* buf,
                       int32_t size) {
  if (reader == nullptr) return 0;
  return reader->GetValue(section, key, buf, size);
}

int32_t SysIniGetString(CSysIniReader* reader, const char* section, const char* key, char* buf,
                        int32_t size) {
  if (reader == nullptr) return 0;
  return reader->GetString(section, key, buf, size);
}

int32_t SysIniGetInt(CSysIniReader* reader, const char* section, const char* key, long* out) {
  if (reader == nullptr) return 0;
  return reader->GetInt(section, key, out);
}
