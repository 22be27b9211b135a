// CSysIniReader.h - INI-style text files (GBK, or UTF-16LE with a BOM).
#pragma once

#include <cstdint>

#include "systemlib/system/CSysIniItemList.h"
#include "systemlib/system/systemapi.h"

class CSysIniReader {
 public:
  CSysIniReader();
  ~CSysIniReader();
  CSysIniReader(const CSysIniReader&) = delete;
  CSysIniReader& operator=(const CSysIniReader&) = delete;

  int32_t Load(const char* path);  // 1 read, 0 not opened (the reader is then empty)
  int32_t GetValue(const char* section, const char* key, char16_t* buf, int32_t size);
  int32_t GetString(const char* section, const char* key, char* buf, int32_t size);
  int32_t GetInt(const char* section, const char* key, long* out);
  int32_t GetCount();

 private:
  void ParseLine(const char16_t* line, int32_t len);

  CSysIniItemList m_items;
  sysHandle m_hMutex;
  char16_t m_curSection[32];
  bool m_bHasSection;
};
