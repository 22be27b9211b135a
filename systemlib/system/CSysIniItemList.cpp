#include "systemlib/system/CSysIniItemList.h"

CSysIniItemList::CSysIniItemList() : m_head{}, m_nCount(0) {}
CSysIniItemList::~CSysIniItemList() { Clear(); }
int32_t CSysIniItemList::Insert(int32_t, const _tagSysIniItem_t*) { return 0; }
int32_t CSysIniItemList::Append(const _tagSysIniItem_t* item) { return Insert(m_nCount + 1, item); }
int32_t CSysIniItemList::Find(const char16_t*, const char16_t*, char16_t*, int32_t) const { return 0; }
void CSysIniItemList::Clear() {}
