/*
 * The constructor locks and the destructor unlocks the same stored handle, so early returns
 * release it too.
 */
#include "systemlib/system/CSysAutoLock.h"

#include "systemlib/system/systemapi.h"

CSysAutoLock::CSysAutoLock(sysHandle h) : m_hMutex(h) {
  if (m_hMutex != nullptr) SysLockMutex(m_hMutex);
}

CSysAutoLock::~CSysAutoLock() {
  if (m_hMutex != nullptr) SysUnlockMutex(m_hMutex);
}
