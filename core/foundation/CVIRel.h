#pragma once
// Default titles of the meter screen's data items, from the section
// "VIRel" of the language string file. Owned by the configuration
// controller, which shares its mutex with it.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVIRel {
public:
    CVIRel(CSysIniReader* stringFile, sysHandle mutex) : m_pStringFile(stringFile), m_hMutex(mutex) {}
    ~CVIRel() = default;
    CVIRel(const CVIRel&) = delete;
    CVIRel& operator=(const CVIRel&) = delete;

    // "Title_%d" of a data-item id into 128 units; 0 (empty when missing).
    int GetTitle(int n, char16_t* out);

private:
    CSysIniReader* m_pStringFile;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
