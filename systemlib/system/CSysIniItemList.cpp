/*
 * Keeps copies of INI entries in a singly linked list, so callers keep ownership of what they pass
 * in. Insertion links a copy behind its predecessor while the tail pointer and count stay in step,
 * and lookup walks from the front.
 */
#include "systemlib/system/CSysIniItemList.h"

#include <cstring>

CSysIniItemList::CSysIniItemList() : m_head{}, m_pTail(nullptr), m_nCount(0) { m_head.next = nullptr; }

CSysIniItemList::~CSysIniItemList() { Clear(); }

int32_t CSysIniItemList::Insert(int32_t pos, const _tagSysIniItem_t* item) {
  if (item == nullptr || pos < 1 || pos > m_nCount + 1) return 0;
  // Appending (the loader's only use) goes straight to the tail.
  Node* prev = &m_head;
  if (pos == m_nCount + 1 && m_pTail != nullptr) {
    prev = m_pTail;
  } else {
    // Stops at the predecessor of pos: pos 1 takes no step and stays on the head node, pos 3 ends
    // on the second entry.
    for (int32_t i = 1; i < pos; ++i) prev = prev->next;
  }
  Node* node = static_cast<Node*>(SysMalloc(sizeof(Node)));
  if (node == nullptr) return 0;
  memcpy(&node->item, item, sizeof(_tagSysIniItem_t));
  node->next = prev->next;
  prev->next = node;
  // The tail moves only when the new node is last; the next append starts from it.
  if (node->next == nullptr) m_pTail = node;
  ++m_nCount;
  return 1;
}

int32_t CSysIniItemList::Append(const _tagSysIniItem_t* item) { return Insert(m_nCount + 1, item); }

int32_t CSysIniItemList::Find(const char16_t* section, const char16_t* key, char16_t* value,
                              int32_t size) const {
  if (section == nullptr || key == nullptr) return 0;
  for (const Node* n = m_head.next; n != nullptr; n = n->next) {
    if (SysWcsCmp(n->item.section, section) == 0 && SysWcsCmp(n->item.key, key) == 0) {
      if (value != nullptr && size > 0) SysWcsCpy(value, size, n->item.value);
      return 1;
    }
  }
  return 0;
}

void CSysIniItemList::Clear() {
  Node* n = m_head.next;
  while (n != nullptr) {
    // Read before the free, because the link goes with the node.
    Node* next = n->next;
    SysFree(n);
    n = next;
  }
  m_head.next = nullptr;
  m_pTail = nullptr;
  m_nCount = 0;
}
