// CSysAutoLock.h - scope lock over a mutex handle of the platform layer.
#pragma once

typedef void* sysHandle;

// Locks the handle (when not null) for the life of the object.
class CSysAutoLock {
 public:
  explicit CSysAutoLock(sysHandle h);
  ~CSysAutoLock();
  CSysAutoLock(const CSysAutoLock&) = delete;
  CSysAutoLock& operator=(const CSysAutoLock&) = delete;

 private:
  sysHandle m_hMutex;
};
