#pragma once
// Default titles of the drive-record screen's data items, from the section
// "DriveRecordRel" of the language string file. Owned by the configuration
// controller, which shares its mutex with it.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CDriveRecordRel {
public:
    CDriveRecordRel(CSysIniReader* stringFile, sysHandle mutex) : m_pStringFile(stringFile), m_hMutex(mutex) {}
    ~CDriveRecordRel() = default;
    CDriveRecordRel(const CDriveRecordRel&) = delete;
    CDriveRecordRel& operator=(const CDriveRecordRel&) = delete;

    // "Title_%d" of a data-item id into 128 units; 0 (empty when missing).
    int GetTitle(int n, char16_t* out);

private:
    CSysIniReader* m_pStringFile;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
