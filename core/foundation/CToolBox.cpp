/*
 * Starts the registry with null pointers and empty paths, and copies the two paths in, so the
 * caller's strings need not outlive the call.
 */
#include "core/foundation/CToolBox.h"

#include <cstring>

namespace Obd2Core {

namespace {

void CopyCut(char* dst, const char* src)
{
    // Zeroing the whole field supplies the terminator, since at most SYS_MAX_PATH - 1 bytes are
    // copied over it.
    std::memset(dst, 0, SYS_MAX_PATH);
    if (src == nullptr) {
        return;
    }
    size_t n = std::strlen(src);
    if (n > static_cast<size_t>(SYS_MAX_PATH - 1)) {
        n = SYS_MAX_PATH - 1;
    }
    std::memcpy(dst, src, n);
}

} // namespace

CToolBox::CToolBox()
    : m_pConfigCtrl(nullptr),
      m_pWarningUnitCtrl(nullptr),
      m_pDiagnoseUnitCtrl(nullptr),
      m_pVIUnitCtrl(nullptr),
      m_pVISkinCtrl(nullptr),
      m_szDataDir{},
      m_pGlobalSetting(nullptr),
      m_pVehicleCtrl(nullptr),
      m_szConfigFilePath{},
      m_nLanguage(0)
{
}

CToolBox::~CToolBox() = default;

void CToolBox::SetDataDir(const char* dir) { CopyCut(m_szDataDir, dir); }

void CToolBox::SetConfigFilePath(const char* path) { CopyCut(m_szConfigFilePath, path); }

} // namespace Obd2Core
