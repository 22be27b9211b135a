// CSysIniItemList.h - the INI reader's entries in file order.
#pragma once

#include <cstdint>

#include "systemlib/system/systemapi.h"

// Singly linked list of entries behind a head node that holds none.
class CSysIniItemList {
 public:
  CSysIniItemList();
  ~CSysIniItemList();
  CSysIniItemList(const CSysIniItemList&) = delete;
  CSysIniItemList& operator=(const CSysIniItemList&) = delete;

  // Inserts a copy at a 1-based position 1..count+1; 1 done, 0 refused.
  int32_t Insert(int32_t pos, const _tagSysIniItem_t* item);
  int32_t Append(const _tagSysIniItem_t* item);
  // First entry whose section and key equal the given ones (case-sensitive);
  // copies its value into value (size units). 1 found, 0 not.
  int32_t Find(const char16_t* section, const char16_t* key, char16_t* value, int32_t size) const;
  void Clear();
  int32_t GetCount() const { return m_nCount; }

 private:
  struct Node {
    _tagSysIniItem_t item;
    Node* next;
  };
  Node m_head;
  Node* m_pTail;
  int32_t m_nCount;
};
