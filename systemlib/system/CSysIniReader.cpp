#include "systemlib/system/CSysIniReader.h"

CSysIniReader::CSysIniReader() : m_hMutex(nullptr), m_curSection{} {}
CSysIniReader::~CSysIniReader() {}
int32_t CSysIniReader::Load(const char*) { return 0; }
int32_t CSysIniReader::GetValue(const char*, const char*, char16_t*, int32_t) { return 0; }
int32_t CSysIniReader::GetString(const char*, const char*, char*, int32_t) { return 0; }
int32_t CSysIniReader::GetInt(const char*, const char*, long*) { return 0; }
int32_t CSysIniReader::GetCount() { return m_items.GetCount(); }
void CSysIniReader::ParseLine(const char16_t*, int32_t) {}
