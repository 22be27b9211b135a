#pragma once
// Small tools the drive-record and fuel workers share.
#include <cstdio>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/systemapi.h"

// Holds a worker's recursive mutex for a scope.
class COLDRLock {
public:
    explicit COLDRLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~COLDRLock() { SysUnlockMutex(m_h); }
    COLDRLock(const COLDRLock&) = delete;
    COLDRLock& operator=(const COLDRLock&) = delete;

private:
    sysHandle m_h;
};

// Seconds since 1970 as the searches stamp their results.
inline int OLDRNow() { return static_cast<int>(SysGetTime()); }

// 1 when the file opens for reading.
inline int OLDRReadable(const char* path)
{
    FILE* f = path != nullptr && path[0] != 0 ? SysFOpen(path, "rb") : nullptr;
    if (f == nullptr) {
        return 0;
    }
    SysFClose(f);
    return 1;
}

// Cancels a pending request by id (0 does nothing); logic thread only.
inline void OLDRCancel(unsigned id)
{
    if (id != 0 && OLGetNetActionMgr() != nullptr) {
        OLGetNetActionMgr()->CancelAction(id);
    }
}
