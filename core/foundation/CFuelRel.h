#pragma once
// Default titles of the fuel screen's data items, from the section
// "FuelRel" of the language string file. Owned by the configuration
// controller, which shares its mutex with it.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CFuelRel {
public:
    CFuelRel(CSysIniReader* stringFile, sysHandle mutex) : m_pStringFile(stringFile), m_hMutex(mutex) {}
    ~CFuelRel() = default;
    CFuelRel(const CFuelRel&) = delete;
    CFuelRel& operator=(const CFuelRel&) = delete;

    // "Title_%d" of a data-item id into 128 units; 0 (empty when missing).
    int GetTitle(int n, char16_t* out);

private:
    CSysIniReader* m_pStringFile;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
