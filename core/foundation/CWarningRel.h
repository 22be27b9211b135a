#pragma once
// Default titles of the warning screen's data items, from the section
// "WarningRel" of the language string file. Owned by the configuration
// controller, which shares its mutex with it.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CWarningRel {
public:
    CWarningRel(CSysIniReader* stringFile, sysHandle mutex) : m_pStringFile(stringFile), m_hMutex(mutex) {}
    ~CWarningRel() = default;
    CWarningRel(const CWarningRel&) = delete;
    CWarningRel& operator=(const CWarningRel&) = delete;

    // "Title_%d" of a data-item id into 128 units; 0 (empty when missing).
    int GetTitle(int n, char16_t* out);

private:
    CSysIniReader* m_pStringFile;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
